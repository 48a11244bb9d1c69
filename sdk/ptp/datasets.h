#pragma once
// PTP datasets read from and written for cameras. Parsers check every count and length against the
// bytes they are given and fail cleanly (nullopt) on a short, lying or malformed dataset.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ptp/codes.h"

namespace ptp {

struct DeviceInfo {
  std::uint16_t standardVersion = 100;
  std::uint32_t vendorExtensionId = 0;
  std::uint16_t vendorExtensionVersion = 0;
  std::optional<std::u16string> vendorExtensionDesc;
  std::uint16_t functionalMode = 0;
  std::vector<std::uint16_t> operations;
  std::vector<std::uint16_t> events;
  std::vector<std::uint16_t> deviceProperties;
  std::vector<std::uint16_t> captureFormats;
  std::vector<std::uint16_t> imageFormats;
  std::optional<std::u16string> manufacturer;
  std::optional<std::u16string> model;
  std::optional<std::u16string> deviceVersion;
  std::optional<std::u16string> serialNumber;

  bool Supports(std::uint16_t operation) const;
};
std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> bytes);
// The same parse for a report: the fields that fit, up to the first that does not (it and those after it
// stay empty).
DeviceInfo ParseDeviceInfoFields(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeDeviceInfo(const DeviceInfo& info);

// One property value as it travels: the bytes of its data type (a string as count and UTF-16 units).
struct PropValue {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const PropValue&, const PropValue&) = default;
};
// Width in bytes of the numeric data types up to 64 bits; 0 for 128-bit types, arrays, strings and unknown
// types.
std::size_t DataTypeWidth(DataType type);
// Arrays (0x4001 to 0x400A): a u32 count, then the elements of the numeric type 0x4000 below.
bool IsArrayType(DataType type);
// The type of an array's elements; a type that is no array itself.
DataType ElementType(DataType type);
// Width in bytes of one value of a numeric type or of one element of an array, 128-bit types included; 0
// for strings and unknown types.
std::size_t ElementWidth(DataType type);
// The numeric types, the arrays and the string.
bool IsKnownDataType(std::uint16_t type);
// Reads one value of `type`; fails for unknown types, a value past the end and an array whose count
// exceeds the bytes that follow.
bool ReadValue(class ByteReader& reader, DataType type, PropValue& value);
// Numeric value helpers (little-endian, of the type's width; the value is truncated to that width).
// MakeValue gives no bytes for strings and unknown types; ValueAsInteger sign-extends the signed types
// and fails unless the value has exactly the type's width.
PropValue MakeValue(DataType type, std::int64_t number);
std::optional<std::int64_t> ValueAsInteger(DataType type, const PropValue& value);
// Array value helpers for element types up to 64 bits: the count, then the elements. ValueAsArray fails
// unless the bytes are exactly one such array.
PropValue MakeArrayValue(DataType type, std::span<const std::int64_t> elements);
std::optional<std::vector<std::int64_t>> ValueAsArray(DataType type, const PropValue& value);
// String value helpers: the PTP string form (count, units, terminator); an absent string reads as empty.
// ValueAsString fails when the bytes are not exactly one well-formed string.
PropValue MakeStringValue(const std::optional<std::u16string>& text);
std::optional<std::u16string> ValueAsString(const PropValue& value);

enum class PropForm : std::uint8_t { None = 0, Range = 1, Enumeration = 2 };

struct DevicePropDesc {
  std::uint16_t code = 0;
  DataType dataType = DataType::UInt8;
  std::uint8_t getSet = 1;  // 0 read-only, 1 read-write
  PropValue factoryDefault;
  PropValue current;
  PropForm form = PropForm::None;
  PropValue rangeMin, rangeMax, rangeStep;
  std::vector<PropValue> enumeration;
};
std::optional<DevicePropDesc> ParseDevicePropDesc(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeDevicePropDesc(const DevicePropDesc& desc);

// The parts of ObjectInfo the SDK needs: the object's size and format, and the picture's dimensions.
struct ObjectInfo {
  std::uint32_t storageId = 0x00010001;
  std::uint16_t format = kFormatExifJpeg;
  std::uint32_t compressedSize = 0;
  std::uint32_t imageWidth = 0;
  std::uint32_t imageHeight = 0;
  std::optional<std::u16string> fileName;
  std::optional<std::u16string> captureDate;  // "YYYYMMDDThhmmss"
};
std::optional<ObjectInfo> ParseObjectInfo(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeObjectInfo(const ObjectInfo& info);

// u32 count, then the u16 codes (the changed release parameters list).
std::optional<std::vector<std::uint16_t>> ParseCodeList(std::span<const std::uint8_t> bytes);

}  // namespace ptp
