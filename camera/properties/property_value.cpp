/*
 * Setters build a new byte buffer first and then replace the fields of the shared record in place,
 * so a PropertyValue copied from this one sees the change too. Readers take the bytes through one
 * bounds-aware view, and a single typed reading of them serves both the integer accessor and the
 * comparison. A value therefore has three states to keep apart: bytes present, present but zero in
 * number, and absent.
 */
#include "properties/property_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/little_endian.h"
#include "platform/codepage.h"
#include "properties/data_type.h"

namespace camera {

namespace {

std::shared_ptr<std::uint8_t[]> FreshBytes(std::size_t count) {
  return std::make_shared<std::uint8_t[]>(count);  // zero-filled; never null, even for 0 bytes
}

}  // namespace

PropertyValue::PropertyValue() : record_(std::make_shared<Data>()) {}

bool PropertyValue::SetFromBytes(std::int32_t dataType, const std::uint8_t* source, const std::wstring& name,
                                 std::int32_t count) {
  if (!IsSupportedDataType(dataType) || source == nullptr || count < 0) return false;
  auto bytes = FreshBytes(static_cast<std::size_t>(count));
  // The source is copied before the record changes, so it may point into this value's own bytes.
  if (count > 0) std::memcpy(bytes.get(), source, static_cast<std::size_t>(count));
  record_->data_type = dataType;
  record_->size = count;
  record_->data = std::move(bytes);
  record_->name = name;
  return true;
}

bool PropertyValue::SetFromInteger(std::int32_t dataType, std::int32_t value, const std::wstring& name) {
  if (!IsSupportedDataType(dataType)) return false;
  const std::size_t width = Width(dataType);
  auto bytes = FreshBytes(width);
  const auto bits = static_cast<std::uint32_t>(value);
  // Writes low byte first: 0x1234 in a 16-bit type becomes 34 12. An 8-byte type keeps zeros in
  // its upper half, so -1 is stored there as 0xFFFFFFFF, not sign-extended.
  for (std::size_t i = 0; i < std::min<std::size_t>(width, 4); ++i)
    bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  record_->data_type = dataType;
  record_->size = static_cast<std::int32_t>(width);
  record_->data = std::move(bytes);
  record_->name = name;
  return true;
}

void PropertyValue::CopyFrom(const PropertyValue& other) {
  if (!IsSupportedDataType(other.Type())) return;
  // Assigning through the record pointer keeps the sharing with existing copies, while the clone
  // ensures that no bytes are shared with the source.
  const PropertyValue copy = other.Clone();
  *record_ = *copy.record_;
}

PropertyValue PropertyValue::Clone() const {
  PropertyValue copy;
  *copy.record_ = *record_;
  // The record assignment above copied only the pointer to the bytes, so they are duplicated here.
  // A present buffer of size 0 stays present, which keeps HasBytes the same.
  if (record_->data) {
    const auto bytes = Bytes();
    copy.record_->data = FreshBytes(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.record_->data.get());
  }
  return copy;
}

void PropertyValue::SetWithoutBytes(std::int32_t dataType, std::int32_t size, const std::wstring& name) {
  record_->data_type = dataType;
  record_->size = size;
  record_->data.reset();
  record_->name = name;
}

std::span<const std::uint8_t> PropertyValue::Bytes() const {
  if (!record_->data || record_->size <= 0) return {};
  return {record_->data.get(), static_cast<std::size_t>(record_->size)};
}

std::size_t PropertyValue::OverwriteBytes(std::span<const std::uint8_t> bytes) {
  // Absent bytes give a count of 0, so the null buffer is never written.
  const std::size_t count = std::min(bytes.size(), Bytes().size());
  if (count > 0) std::memcpy(record_->data.get(), bytes.data(), count);
  return count;
}

std::optional<std::int32_t> PropertyValue::Reading() const {
  const std::int32_t type = record_->data_type;
  const std::size_t width = Width(type);
  if (type == Code(DataType::WString)) return HasBytes() ? std::optional<std::int32_t>(0) : std::nullopt;
  if (width == 0) return 0;  // 64-bit signed and unknown types read as 0, whatever they hold
  const auto bytes = Bytes();
  if (bytes.size() < width) return std::nullopt;
  const std::uint32_t bits = LittleEndianBits(bytes.data(), std::min<std::size_t>(width, 4));
  // The type decides the sign: byte 0xFF reads as -1 for Int8 but as 255 for an unsigned 8-bit
  // type, so the two do not match.
  switch (static_cast<DataType>(type)) {
    case DataType::Int8: return static_cast<std::int8_t>(bits);
    case DataType::Int16: return static_cast<std::int16_t>(bits);
    default: return static_cast<std::int32_t>(bits);  // unsigned 8/16 bits zero-extended, 32 bits, low half of 64
  }
}

std::int32_t PropertyValue::AsInteger() const { return Reading().value_or(0); }

std::wstring PropertyValue::ValueText() const {
  if (!record_) return L"_BAD_SM";
  if (!record_->data) return L"_BAD_DP";
  if (record_->data_type == Code(DataType::WString)) {
    const auto bytes = Bytes();
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return platform::Utf16ToWide(units);
  }
  // The longest text, "0xffffffff", which a negative number such as -1 gives, needs 11 characters
  // with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(AsInteger()));
  return std::wstring(text, text + std::strlen(text));
}

bool PropertyValue::Matches(const PropertyValue& a, const PropertyValue& b) {
  // The type of b alone picks the comparison, so the order of arguments matters.
  if (b.Type() == Code(DataType::WString)) return a.HasBytes() && b.HasBytes() && a.ValueText() == b.ValueText();
  const auto left = a.Reading();
  const auto right = b.Reading();
  return left && right && *left == *right;
}

}  // namespace camera
