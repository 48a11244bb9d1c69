#pragma once
// The rules of the definitions editor, free of any toolkit: the rows of the list, the form of one
// definition, the values text written and read, and the check of a form before it is stored.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "properties/def_map.h"
#include "properties/editor_form.h"

namespace camera {

// Longest value name the values text gives; a longer one is cut.
inline constexpr std::size_t kMaxValueName = 99;

// One row per definition, highest code first (each entry in ascending order goes on top of the list).
std::vector<DefinitionRow> DefinitionRows(const DefinitionMap& definitions);

// The data types the editor offers, in the order of their codes.
std::vector<DataTypeChoice> EditorDataTypes();

// The form for `definition` stored under `code`: an empty form when there is no definition or the code
// is 0, otherwise its code, name, kind, data type and, for an enumeration, its values text.
ValuesForm FormFor(const PropertyDefinition* definition, std::uint16_t code);

// One line per value, its ValueText, a tab and its name, lines joined by CR LF with none after the last.
std::wstring FormatValues(const PropertyDefinitionEnum& definition);

// The values read from a values text.
struct ParsedValues {
  std::vector<PropertyValue> values;
  std::size_t unreadableLine = 0;  // the first line (from 1) that holds something but no value; 0 if none
};

// Reads a values text for data type `dataType`, one value per line; blank lines are skipped.
// A number line: two characters (written "0x", not looked at), a hexadecimal number whose low 32 bits are
// the value, then the name with white space removed at both ends. A prWString line: a word, the value's
// text, then the rest of the line as it stands (the separating tab and a carriage return stay in the
// name). Names are cut to kMaxValueName characters.
ParsedValues ParseValues(std::int32_t dataType, const std::wstring& text);

// The code typed as "0x" and hexadecimal digits; its low 32 bits. Nothing for any other text.
std::optional<std::uint32_t> ScanCode(const std::wstring& text);

// The check of the definition dialog at OK, in this order: kind, code, name, data type, values. On success
// the definition is stored in `definitions`, under `editedCode` when a row was edited, otherwise under the
// low 16 bits of the typed code, replacing what was there. An edited definition is changed as a copy, and a
// new one takes the kind chosen now, so nothing is changed by a failed check.
StoreOutcome ValidateAndStore(const ValuesForm& form, std::optional<std::uint16_t> editedCode,
                              DefinitionMap& definitions);

}  // namespace camera
