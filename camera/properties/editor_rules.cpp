/*
 * Turns definitions into the text the editor shows and turns the typed text back into definitions.
 * DefinitionRows and FormFor go outward; ValidateAndStore comes back, using ScanCode for the code
 * and ParseValues for the lines of an enumeration. Both number paths end in ReadHexNumber, which
 * works on a view and a position that it moves only on success. Nothing here keeps state between
 * calls: the map to read or change is passed in by the caller.
 */
#include "properties/editor_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/codepage.h"
#include "properties/data_type.h"

namespace camera {

namespace {

// These types fill the editor's choice, and FormFor preselects a definition's type only when it is
// among them.
constexpr std::array<DataType, 8> kOfferedTypes = {DataType::Int8,   DataType::UInt8,  DataType::Int16,
                                                   DataType::UInt16, DataType::Int32,  DataType::UInt32,
                                                   DataType::UInt64, DataType::WString};

// White space as the C locale knows it; the values text is read the same whatever the process locale.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f'; }

// The digit's value, 0 to 15, with letters of either case: L'c' gives 99 - 97 + 10 = 12.
std::optional<std::uint32_t> HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<std::uint32_t>(c - L'0');
  if (c >= L'a' && c <= L'f') return static_cast<std::uint32_t>(c - L'a' + 10);
  if (c >= L'A' && c <= L'F') return static_cast<std::uint32_t>(c - L'A' + 10);
  return std::nullopt;
}

// Returns text.size() when nothing but white space is left, which callers compare with to
// recognise a blank rest. The result never exceeds the size, so it can be given to substr.
std::size_t SkipSpace(std::wstring_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

std::wstring_view TrimRight(std::wstring_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::wstring HexText(std::uint32_t number) {
  // The longest result is "0x" with eight digits and the terminator, 11 characters, so nothing is
  // cut.
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", number);
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

// A hexadecimal number as a formatted stream read gives it: white space, an optional sign, an optional
// "0x", at least one digit. Advances `at` past it; the low 32 bits, or nothing when there is no number or
// it does not fit in 64 bits.
std::optional<std::uint32_t> ReadHexNumber(std::wstring_view text, std::size_t& at) {
  std::size_t i = SkipSpace(text, at);
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  // The prefix is skipped only when a digit follows it. In "0xg" the "0" is read as the number
  // zero and `at` stops on the "x".
  if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') && HexDigit(text[i + 2]))
    i += 2;
  std::uint64_t number = 0;
  const std::size_t first = i;
  for (; i < text.size(); ++i) {
    const auto digit = HexDigit(text[i]);
    if (!digit) break;
    // Another digit would push set bits out at the top. Leading zeros leave the number small, so
    // they may be of any count.
    if (number > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
    number = number << 4 | *digit;
  }
  // A lone sign or no digit at all is no number, and `at` keeps its old place.
  if (i == first) return std::nullopt;
  at = i;
  // Unsigned wrap-around gives the two's complement: "-1" becomes all ones, and its low 32 bits
  // are 0xffffffff.
  if (negative) number = 0 - number;
  return static_cast<std::uint32_t>(number);
}

// A number line; nothing when it holds no value.
std::optional<PropertyValue> NumberLine(std::int32_t dataType, std::wstring_view line) {
  // For "0x10", a tab and "F4", reading starts at the "1", gives 16 and stops at the tab, and the
  // name becomes "F4". The white space between number and name matters when the name starts with a
  // hexadecimal digit, which would otherwise be read as part of the number.
  std::size_t at = SkipSpace(line, 0);
  if (line.size() - at < 2) return std::nullopt;
  at += 2;  // the "0x" as written; a number's own "0x" after it is taken as well
  const auto number = ReadHexNumber(line, at);
  if (!number) return std::nullopt;
  std::wstring_view name = line.substr(SkipSpace(line, at));
  // The cut comes before the trim, so a name cut just after a space does not end in one. The trim
  // also drops the carriage return that FormatValues puts before each line feed.
  name = TrimRight(name.substr(0, std::min(name.size(), kMaxValueName)));
  PropertyValue value;
  // The cast keeps the bit pattern, so 0xffffffff is passed as -1. A refusal by SetFromInteger
  // makes the whole line unreadable.
  if (!value.SetFromInteger(dataType, static_cast<std::int32_t>(*number), std::wstring(name))) return std::nullopt;
  return value;
}

// A prWString line: the word is the value's text, the rest of the line its name, as it stands.
PropertyValue StringLine(std::wstring_view line) {
  const std::size_t start = SkipSpace(line, 0);
  std::size_t end = start;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  const std::u16string units = platform::WideToUtf16(line.substr(start, end - start));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  // Each UTF-16 unit is stored low byte first: 0x20AC becomes AC, 20.
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  const std::wstring_view name = line.substr(end, kMaxValueName);
  PropertyValue value;
  value.SetFromBytes(Code(DataType::WString), bytes.data(), std::wstring(name),
                     static_cast<std::int32_t>(bytes.size()));
  return value;
}

// Every kind but 1 gives a range, so the caller must have refused kind 0 before.
std::shared_ptr<PropertyDefinition> NewDefinition(std::int32_t kind) {
  if (kind == 1) return std::make_shared<PropertyDefinitionEnum>();
  return std::make_shared<PropertyDefinitionRange>();
}

StoreOutcome Refused(std::wstring status) { return {false, std::move(status)}; }

}  // namespace

std::vector<DefinitionRow> DefinitionRows(const DefinitionMap& definitions) {
  std::vector<DefinitionRow> rows;
  rows.reserve(definitions.size());
  for (auto entry = definitions.rbegin(); entry != definitions.rend(); ++entry) {
    const auto& [code, definition] = *entry;
    // An entry may hold a null pointer; it still gets a row, with an empty name and "Undefined".
    const std::int32_t kind = definition ? definition->Kind() : 0;
    rows.push_back({code, HexText(code), definition ? definition->m_name : std::wstring(),
                    kind == 1   ? L"Enum"
                    : kind == 2 ? L"Range"
                                : L"Undefined"});
  }
  return rows;
}

std::vector<DataTypeChoice> EditorDataTypes() {
  std::vector<DataTypeChoice> choices;
  for (const DataType type : kOfferedTypes) {
    const std::string_view name = DataTypeName(Code(type));
    choices.push_back({std::wstring(name.begin(), name.end()), Code(type)});
  }
  return choices;
}

ValuesForm FormFor(const PropertyDefinition* definition, std::uint16_t code) {
  ValuesForm form;
  if (definition == nullptr || code == 0) return form;
  form.editing = true;
  form.code = HexText(code);
  form.name = definition->m_name;
  form.enumOn = definition->Kind() == 1;
  form.rangeOn = definition->Kind() == 2;
  // The cast gives null for a range or a plain definition, and the values text then stays as the
  // new form has it.
  if (const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition)) form.values = FormatValues(*list);
  const auto offered = EditorDataTypes();
  if (std::any_of(offered.begin(), offered.end(), [&](const auto& c) { return c.code == definition->m_dataType; }))
    form.dataType = definition->m_dataType;
  return form;
}

std::wstring FormatValues(const PropertyDefinitionEnum& definition) {
  std::wstring text;
  for (const PropertyValue& value : definition.m_availProps) {
    // The separator goes in before every line but the first. Testing the text for emptiness works
    // because each line adds at least a tab.
    if (!text.empty()) text += L"\r\n";
    text += value.ValueText() + L"\t" + value.Name();
  }
  return text;
}

ParsedValues ParseValues(std::int32_t dataType, const std::wstring& text) {
  ParsedValues parsed;
  const std::wstring_view all(text);
  std::size_t lineNumber = 0;
  // The bound is <= so that the part after the last line feed is visited too, even when empty. For
  // "a\n" the starts are 0 and 2, then 3 ends the loop. An empty text gives one blank line and so
  // no values.
  for (std::size_t start = 0; start <= all.size();) {
    const std::size_t end = std::min(all.find(L'\n', start), all.size());
    const std::wstring_view line = all.substr(start, end - start);
    start = end + 1;
    // Blank lines are counted as well, so the number reported matches the line seen in the edit
    // field.
    ++lineNumber;
    if (SkipSpace(line, 0) == line.size()) continue;  // blank
    if (dataType == Code(DataType::WString)) {
      parsed.values.push_back(StringLine(line));
      continue;
    }
    auto value = NumberLine(dataType, line);
    if (!value) {
      // Values read before this line stay in the result, so a caller must look at unreadableLine
      // before using them.
      parsed.unreadableLine = lineNumber;
      break;
    }
    parsed.values.push_back(*value);
  }
  return parsed;
}

std::optional<std::uint32_t> ScanCode(const std::wstring& text) {
  const std::wstring_view code(text);
  // The prefix must stand at the very start with a small x; "0X10" is refused.
  if (code.substr(0, 2) != L"0x") return std::nullopt;
  std::size_t at = 2;
  const auto number = ReadHexNumber(code, at);
  // Only white space may follow the number: "0xd01c5x" is a typing error, not the code 0xd01c5.
  if (!number || SkipSpace(code, at) != code.size()) return std::nullopt;
  return number;
}

StoreOutcome ValidateAndStore(const ValuesForm& form, std::optional<std::uint16_t> editedCode,
                              DefinitionMap& definitions) {
  const std::int32_t kind = form.enumOn ? 1 : form.rangeOn ? 2 : 0;
  if (kind == 0) return Refused(kStatusChooseKind);
  std::shared_ptr<PropertyDefinition> original;
  // Code 0 is never looked up, so editing under it starts from a new definition.
  if (editedCode && *editedCode != 0) {
    const auto found = definitions.find(*editedCode);
    if (found != definitions.end()) original = found->second;
  }
  // A copy is edited, so a failed check leaves the stored definition as it was; a new definition takes
  // the kind chosen at this OK.
  auto definition = original && original->Kind() == kind ? original->Clone() : NewDefinition(kind);

  const auto code = ScanCode(form.code);
  if (!code) return Refused(kStatusBadCode);
  if (form.name.empty()) return Refused(kStatusBadName);
  if (!form.dataType) return Refused(kStatusNoDataType);
  // From here on only the private copy changes. When its kind was kept, a range's minimum, maximum
  // and step come along with the clone, as the form has no fields for them.
  definition->m_name = form.name;
  definition->m_dataType = *form.dataType;
  // For a range the values text is not read, so its content cannot cause a refusal.
  if (auto* list = dynamic_cast<PropertyDefinitionEnum*>(definition.get())) {
    ParsedValues parsed = ParseValues(*form.dataType, form.values);
    if (parsed.unreadableLine != 0)
      return Refused(L"Input correct value in line " + std::to_wstring(parsed.unreadableLine) + L"!");
    list->m_availProps = std::move(parsed.values);
  }
  // This is the only write to the map and comes after the last check. An edited row keeps its key
  // whatever code was typed, though that text must still pass ScanCode. For a new one, 0x1d01c is
  // stored under 0xd01c.
  definitions[editedCode ? *editedCode : static_cast<std::uint16_t>(*code)] = std::move(definition);
  return {true, kStatusWaiting};
}

}  // namespace camera
