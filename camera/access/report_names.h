#pragma once
// The SDK's symbolic names of the codes the device report lists; the properties' come from the table of the
// camera properties. A code that is not in its table has no name (null) and is left out of the report.
// A camera of another maker than Canon gets the standard's names of the standard codes instead: the
// vendor codes (0x9000.., 0xC000.., 0xD000..) mean something else on it and are left out.

#include <cstdint>

namespace camera {

const char* OperationName(std::uint16_t code);
const char* EventName(std::uint16_t code);
const char* PropertyName(std::uint16_t code);
const char* ImageFormatName(std::uint16_t code);

const char* StandardOperationName(std::uint16_t code);
const char* StandardEventName(std::uint16_t code);
const char* StandardPropertyName(std::uint16_t code);
const char* StandardImageFormatName(std::uint16_t code);

}  // namespace camera
