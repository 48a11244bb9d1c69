#pragma once
// Values told by what they mean, for the values the property definitions give no name: what a bound control
// shows and what the command line prints ("f/2.8", "1/250", "15 с", "ISO 400", "+1/3 EV", "шаг зума 3").
// What each property's numbers mean, and the words, are the catalog's (catalog/meanings.h).

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/meanings.h"
#include "properties/property_value.h"

namespace camera {

// What the numbers of the property `code` mean (the catalog's row); Number for a code the catalog has not.
catalog::Meaning MeaningOf(std::uint16_t code);

// `number` told as `meaning` says, in UTF-8. A number the meaning cannot stand for (an aperture beyond
// f/1000, a time of weeks, a negative focal length) is given as the decimal number itself, as are the
// numbers of Meaning::Number; never as a hexadecimal code.
std::string MeaningText(catalog::Meaning meaning, std::int64_t number);

// An amount in the units of `meaning` that may lie between two of its numbers, as a picture's data states it
// (an exposure time of 1/4000 s is 2.5 of Meaning::ExposureTime's 0.1 ms), told as MeaningText tells a
// number: an exposure time as it is, every other amount at its nearest number. Empty for an amount that is
// no number (NaN, infinite) or beyond the numbers a camera sends.
std::string AmountText(catalog::Meaning meaning, double amount);

// What is shown for a value of the property `code`: its name from the definitions when it has one; else a
// string as it stands (up to a terminating zero); else its number told by the meaning of the property (a
// code the catalog has not: the number itself).
std::wstring ShownText(std::uint16_t code, const PropertyValue& value);

// The number of a value of the property `code` as an amount its meaning orders (catalog::SliderOrderOf says
// which way); nothing where it is none: a property whose numbers are no amount, the camera's own choice
// (automatic ISO), a number its meaning cannot stand for, a string or a value without bytes.
std::optional<std::int64_t> Amount(std::uint16_t code, const PropertyValue& value);

}  // namespace camera
