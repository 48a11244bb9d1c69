#include "properties/definitions_values.h"

#include <vector>

#include "platform/codepage.h"
#include "properties/data_type.h"

namespace camera {

namespace {

// The low 32 bits of a hexadecimal number, with or without "0x"; 0 when the text holds no hex digits.
std::uint32_t ParseHex(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) at += 2;
  std::uint32_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else
      break;
    value = value << 4 | digit;  // shifting the high digits out keeps the low 32 bits
  }
  return value;
}

std::vector<std::uint8_t> Utf16LeBytes(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace

std::string DataTextOf(const PropertyValue& value) {
  return value.HasBytes() ? platform::WideToCp1251(value.ValueText()) : std::string();
}

PropertyValue ValueFromFile(std::int32_t dataType, std::int32_t size, const std::wstring& name,
                            std::string_view dataText) {
  PropertyValue value;
  if (dataType == Code(DataType::WString) && (!dataText.empty() || size == 0)) {
    // A string keeps its text, so that a named string value can be matched by it.
    const auto bytes = Utf16LeBytes(platform::Cp1251ToUtf16(dataText));
    static const std::uint8_t kNone = 0;
    value.SetFromBytes(dataType, bytes.empty() ? &kNone : bytes.data(), name, static_cast<std::int32_t>(bytes.size()));
  } else if (dataText.empty() || !value.SetFromInteger(dataType, static_cast<std::int32_t>(ParseHex(dataText)), name)) {
    value.SetWithoutBytes(dataType, size, name);  // no bytes, or a type the library cannot hold: kept as read
  }
  return value;
}

}  // namespace camera
