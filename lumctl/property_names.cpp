/*
 * Translates between what a user types or reads and the numbers of camera properties. Names are
 * compared after conversion to wide text and case folding, so Latin and Russian names match in
 * either case. Typed values are tried as names first and as numbers last, while the output
 * functions build tab-separated UTF-8 lines from the same descriptions. Nothing here talks to the
 * camera or checks that a number is allowed; callers do that.
 */
#include "property_names.h"

#include <charconv>
#include <cstdio>

#include "platform/codepage.h"

namespace lumctl {

namespace {

// Lower-cases by fixed offsets, independent of the locale: Ё, U+0401, plus 0x50 gives ё, U+0451.
// Other letters stay as they are and match only exactly.
char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= U'\u0410' && c <= U'\u042F') return c + 0x20;  // А..Я
  if (c >= U'\u0400' && c <= U'\u040F') return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

std::wstring Folded(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(FoldCase(static_cast<char32_t>(c)));
  return text;
}

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

}  // namespace

std::optional<std::uint32_t> ParseHexCode(std::string_view text) {
  // Three to ten characters means the prefix and one to eight digits, so the value always fits 32
  // bits.
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  std::uint32_t value = 0;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value, 16);
  // The whole text must be used up: "0x12g" stops at the g and is no code.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool SameName(std::string_view utf8, std::u16string_view utf16) {
  return Folded(platform::Utf8ToWide(utf8)) == Folded(platform::Utf16ToWide(utf16));
}

std::optional<std::int32_t> ValueNumber(std::string_view text, const CamCtrl::PropertyText& property) {
  if (!property.range) {
    for (const auto& value : property.values) {
      if (!value.name.empty() && SameName(text, value.name)) return value.number;
    }
    // A value the definitions do not name, as get shows it ("1/250").
    for (const auto& value : property.values) {
      if (value.name.empty() && !value.shown.empty() && SameName(text, value.shown)) return value.number;
    }
  }
  // Eight-digit codes can stand for negative numbers: 0xFFFFFC18 becomes -1000.
  if (const auto code = ParseHexCode(text)) return static_cast<std::int32_t>(*code);
  // Plain decimal numbers count only for ranges; in a list, a number has to match a name or shown
  // text above.
  if (!property.range) return std::nullopt;
  std::int32_t number = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string PropertyLine(std::uint16_t code, const CamCtrl::PropertyText& property) {
  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "0x%04X", static_cast<unsigned>(code));
  const auto& current = property.current;
  return std::string(codeText) + "\t" + Utf8(property.name) + "\t" + Utf8(current.shown) + "\t" + Utf8(current.text);
}

std::string OfferedValues(const CamCtrl::PropertyText& property) {
  std::string text;
  if (property.range) {
    // A range is described by exactly minimum, maximum and step, in that order; with any other
    // count the result is empty.
    if (property.values.size() == 3) {
      const auto& minimum = property.values[0];
      const auto& maximum = property.values[1];
      const auto& step = property.values[2];
      text = "  " + Utf8(minimum.text) + ".." + Utf8(maximum.text) + " step " + Utf8(step.text) + "\t" +
             Utf8(minimum.shown) + ".." + Utf8(maximum.shown) + "\n";
    }
    return text;
  }
  for (const auto& value : property.values) text += "  " + Utf8(value.text) + "\t" + Utf8(value.shown) + "\n";
  return text;
}

}  // namespace lumctl
