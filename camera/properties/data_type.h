#pragma once
// The data type codes of camera property values: the PTP data type codes. Values are little-endian, as
// the SDK delivers them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/properties.h"

namespace camera {

// The numbers are the catalog's (the one table of PTP data types); the library keeps its own enum for its
// wider code type and its name of the string type.
enum class DataType : std::int32_t {
  Int8 = static_cast<std::int32_t>(catalog::DataType::Int8),
  UInt8 = static_cast<std::int32_t>(catalog::DataType::UInt8),
  Int16 = static_cast<std::int32_t>(catalog::DataType::Int16),
  UInt16 = static_cast<std::int32_t>(catalog::DataType::UInt16),
  Int32 = static_cast<std::int32_t>(catalog::DataType::Int32),
  UInt32 = static_cast<std::int32_t>(catalog::DataType::UInt32),
  Int64 = static_cast<std::int32_t>(catalog::DataType::Int64),  // no name, width 0, reads as 0
  UInt64 = static_cast<std::int32_t>(catalog::DataType::UInt64),
  WString = static_cast<std::int32_t>(catalog::DataType::String),
};

constexpr std::int32_t Code(DataType type) { return static_cast<std::int32_t>(type); }

// Bytes of one value of the type; 0 for strings (variable) and for every type the library does not handle.
std::size_t Width(std::int32_t dataType);
// The types a value can take: the seven numeric types with a width and the string type.
bool IsSupportedDataType(std::int32_t dataType);
// "prInt8" ... "prWString" for the supported types (the names the definitions editor offers); empty otherwise.
std::string_view DataTypeName(std::int32_t dataType);

}  // namespace camera
