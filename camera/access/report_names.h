#pragma once
// The SDK's symbolic names of the codes the device report lists; the properties' come from the table of the
// camera properties. A code that is not in its table has no name (null) and is left out of the report.

#include <cstdint>

namespace camera {

const char* OperationName(std::uint16_t code);
const char* EventName(std::uint16_t code);
const char* PropertyName(std::uint16_t code);
const char* ImageFormatName(std::uint16_t code);

}  // namespace camera
