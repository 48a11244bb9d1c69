#pragma once
// The data text of a value in the definitions file, both ways: what the writer puts into "data" and how a
// reader turns "name", "size", "data_type" and "data" back into a value. Texts are code page 1251 bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "properties/property_value.h"

namespace camera {

// The value's ValueText in code page 1251; empty for a value without bytes, which reads back as the same
// value.
std::string DataTextOf(const PropertyValue& value);

// A value as the file describes it. A string keeps its text; any other type reads the text as hexadecimal
// (with or without "0x", the low 32 bits, 0 without hex digits) and takes its size from the type; an empty
// text, or a type the library cannot hold, gives a value without bytes that keeps the stated type and size.
PropertyValue ValueFromFile(std::int32_t dataType, std::int32_t size, const std::wstring& name,
                            std::string_view dataText);

}  // namespace camera
