#pragma once
// The data type codes of camera property values: the PTP data type codes. Values are little-endian, as
// the SDK delivers them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace camera {

enum class DataType : std::int32_t {
  Int8 = 0x0001,
  UInt8 = 0x0002,
  Int16 = 0x0003,
  UInt16 = 0x0004,
  Int32 = 0x0005,
  UInt32 = 0x0006,
  Int64 = 0x0007,  // no name, width 0, reads as 0
  UInt64 = 0x0008,
  WString = 0xFFFF,
};

constexpr std::int32_t Code(DataType type) { return static_cast<std::int32_t>(type); }

// Bytes of one value of the type; 0 for strings (variable) and for every type the library does not handle.
std::size_t Width(std::int32_t dataType);
// The types a value can take: the seven numeric types with a width and the string type.
bool IsSupportedDataType(std::int32_t dataType);
// "prInt8" ... "prWString" for the supported types (the names the definitions editor offers); empty otherwise.
std::string_view DataTypeName(std::int32_t dataType);

}  // namespace camera
