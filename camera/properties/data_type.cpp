/*
 * Switches on a numeric type code to give its byte width or its editor name. A code from outside
 * the enum may be passed in: it falls to the default and gives 0 or an empty name.
 */
#include "properties/data_type.h"

namespace camera {

std::size_t Width(std::int32_t dataType) {
  switch (static_cast<DataType>(dataType)) {
    case DataType::Int8:
    case DataType::UInt8: return 1;
    case DataType::Int16:
    case DataType::UInt16: return 2;
    case DataType::Int32:
    case DataType::UInt32: return 4;
    case DataType::UInt64: return 8;
    default: return 0;
  }
}

// The string type needs its own test because its width is 0, like that of an unhandled code.
bool IsSupportedDataType(std::int32_t dataType) { return Width(dataType) != 0 || dataType == Code(DataType::WString); }

std::string_view DataTypeName(std::int32_t dataType) {
  switch (static_cast<DataType>(dataType)) {
    case DataType::Int8: return "prInt8";
    case DataType::UInt8: return "prUInt8";
    case DataType::Int16: return "prInt16";
    case DataType::UInt16: return "prUInt16";
    case DataType::Int32: return "prInt32";
    case DataType::UInt32: return "prUInt32";
    case DataType::UInt64: return "prUInt64";
    case DataType::WString: return "prWString";
    default: return {};
  }
}

}  // namespace camera
