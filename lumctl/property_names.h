#pragma once
// Properties and values named on the command line: by their names from the property definitions (letter
// case aside, Latin and Cyrillic) or by their codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "camera/camera.h"

namespace lumctl {

// "0x" and one to eight hexadecimal digits.
std::optional<std::uint32_t> ParseHexCode(std::string_view text);
// Whether the two names are the same, letter case aside (Latin and Cyrillic letters).
bool SameName(std::string_view utf8, std::u16string_view utf16);
// The number of the value `text` names among the values the property offers: a value's name, then what an
// unnamed value is shown as ("1/250"), then its code ("0x5"); for a range also a decimal number. Nothing
// when it names none.
std::optional<std::int32_t> ValueNumber(std::string_view text, const CamCtrl::PropertyText& property);
// One line of `get`: code, name, the value's name (unnamed: the value told by its meaning, "1/30"), value
// code; tab-separated.
std::string PropertyLine(std::uint16_t code, const CamCtrl::PropertyText& property);
// The values a property offers, one a line ("  0x5\tName"), or its range with what its ends show
// ("  0x0..0x9 step 0x1\tшаг зума 0..шаг зума 9").
std::string OfferedValues(const CamCtrl::PropertyText& property);

}  // namespace lumctl
