#include "ptp/bytes.h"

namespace ptp {

namespace {
// The u8 count of a PTP string includes the terminating zero, so at most 254 units of text fit.
constexpr std::size_t kMaxStringUnits = 254;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
}  // namespace

bool ByteReader::Bytes(std::size_t count, std::vector<std::uint8_t>& out) {
  if (!ok_ || data_.size() - offset_ < count) return Fail();
  const auto first = data_.begin() + static_cast<std::ptrdiff_t>(offset_);
  out.assign(first, first + static_cast<std::ptrdiff_t>(count));
  offset_ += count;
  return true;
}

bool ByteReader::Skip(std::size_t count) {
  if (!ok_ || data_.size() - offset_ < count) return Fail();
  offset_ += count;
  return true;
}

bool ByteReader::String(std::optional<std::u16string>& value) {
  std::uint8_t count = 0;
  if (!U8(count)) return false;
  if (count == 0) {
    value.reset();
    return true;
  }
  if (data_.size() - offset_ < std::size_t{count} * 2) return Fail();
  std::u16string text;
  text.reserve(count - 1u);
  bool ended = false;  // the text ends at its first zero unit; the units after it are read past
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint16_t unit = 0;
    U16(unit);
    if (i + 1u == count && unit != 0) return Fail();
    ended = ended || unit == 0;
    if (!ended) text.push_back(static_cast<char16_t>(unit));
  }
  value = std::move(text);
  return true;
}

bool ByteReader::U16Array(std::vector<std::uint16_t>& values) {
  std::uint32_t count = 0;
  if (!U32(count)) return false;
  // Checked before reserving, so that a lying count cannot make us allocate.
  if ((data_.size() - offset_) / 2 < count) return Fail();
  std::vector<std::uint16_t> read(count);
  for (auto& code : read) U16(code);
  values = std::move(read);
  return true;
}

void ByteWriter::String(const std::optional<std::u16string>& value) {
  if (!value || value->empty()) {
    U8(0);
    return;
  }
  std::size_t units = value->size();
  if (units > kMaxStringUnits) {
    units = kMaxStringUnits;
    // Never leave half of a surrogate pair at the cut.
    if (IsHighSurrogate((*value)[units - 1])) --units;
  }
  U8(static_cast<std::uint8_t>(units + 1));
  for (std::size_t i = 0; i < units; ++i) U16(static_cast<std::uint16_t>((*value)[i]));
  U16(0);
}

void ByteWriter::U16Array(std::span<const std::uint16_t> values) {
  U32(static_cast<std::uint32_t>(values.size()));
  for (const std::uint16_t code : values) U16(code);
}

}  // namespace ptp
