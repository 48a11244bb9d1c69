/*
 * Turns PTP datasets into structs and back, all little-endian and without alignment gaps. The
 * parsers pull fields from a ByteReader in wire order, and the encoders push the same fields in
 * the same order through a ByteWriter, so a change to one side needs the same change on the other.
 * Property values stay as raw bytes in a PropValue; the data type kept beside them decides how
 * many bytes ReadValue takes and how the Make and ValueAs helpers interpret them. The type helpers
 * in the middle drive this: a width of 0 means the type cannot be handled that way.
 */
#include "ptp/datasets.h"

#include <algorithm>
#include <limits>

#include "ptp/bytes.h"

namespace ptp {

namespace {

// ObjectInfo fields before the file name that we do not model; their offsets fix the layout.
constexpr std::size_t kObjectInfoImageWidth = 26;
// The two u32 dimensions end at offset 34, and 18 bytes of unmodelled fields follow before the
// name.
constexpr std::size_t kObjectInfoFileName = 52;

// The 128-bit type is left out because the sign matters only to ValueAsInteger, which handles at
// most 64 bits.
bool IsSigned(DataType type) {
  return type == DataType::Int8 || type == DataType::Int16 || type == DataType::Int32 || type == DataType::Int64;
}

// Writes the bytes unchecked: the caller must hold a value already encoded for the descriptor's
// data type, or the fields after it shift.
void WriteValue(ByteWriter& writer, const PropValue& value) { writer.Bytes(value.bytes); }

}  // namespace

bool DeviceInfo::Supports(std::uint16_t operation) const {
  return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

namespace {

// Field by field in dataset order; a failed read leaves the reader failed, so the fields after it stay as
// they were.
bool ReadDeviceInfo(ByteReader& reader, DeviceInfo& info) {
  reader.U16(info.standardVersion);
  reader.U32(info.vendorExtensionId);
  reader.U16(info.vendorExtensionVersion);
  reader.String(info.vendorExtensionDesc);
  reader.U16(info.functionalMode);
  reader.U16Array(info.operations);
  reader.U16Array(info.events);
  reader.U16Array(info.deviceProperties);
  reader.U16Array(info.captureFormats);
  reader.U16Array(info.imageFormats);
  reader.String(info.manufacturer);
  reader.String(info.model);
  reader.String(info.deviceVersion);
  reader.String(info.serialNumber);
  return reader.ok();
}

}  // namespace

// All or nothing: one field that does not fit rejects the dataset. Bytes after the serial number
// are not looked at.
std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  DeviceInfo info;
  if (!ReadDeviceInfo(reader, info)) return std::nullopt;
  return info;
}

DeviceInfo ParseDeviceInfoFields(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  DeviceInfo info;
  // The struct's default is 100, which would otherwise show up in a report as if the camera had
  // sent it.
  info.standardVersion = 0;  // a field not read is empty
  // The result is ignored on purpose, since a partial struct is what the caller wants.
  ReadDeviceInfo(reader, info);
  return info;
}

// The field order must stay that of ReadDeviceInfo, because nothing in the dataset names or
// numbers its fields.
std::vector<std::uint8_t> EncodeDeviceInfo(const DeviceInfo& info) {
  ByteWriter writer;
  writer.U16(info.standardVersion);
  writer.U32(info.vendorExtensionId);
  writer.U16(info.vendorExtensionVersion);
  writer.String(info.vendorExtensionDesc);
  writer.U16(info.functionalMode);
  writer.U16Array(info.operations);
  writer.U16Array(info.events);
  writer.U16Array(info.deviceProperties);
  writer.U16Array(info.captureFormats);
  writer.U16Array(info.imageFormats);
  writer.String(info.manufacturer);
  writer.String(info.model);
  writer.String(info.deviceVersion);
  writer.String(info.serialNumber);
  return writer.Take();
}

// The 0 doubles as a test: the integer and array helpers use it to refuse types they cannot hold
// in 64 bits.
std::size_t DataTypeWidth(DataType type) {
  switch (type) {
    case DataType::Int8:
    case DataType::UInt8: return 1;
    case DataType::Int16:
    case DataType::UInt16: return 2;
    case DataType::Int32:
    case DataType::UInt32: return 4;
    case DataType::Int64:
    case DataType::UInt64: return 8;
    default: return 0;
  }
}

// Relies on the array codes forming one unbroken range.
bool IsArrayType(DataType type) {
  const auto code = static_cast<std::uint16_t>(type);
  return code >= static_cast<std::uint16_t>(DataType::ArrayInt8) &&
         code <= static_cast<std::uint16_t>(DataType::ArrayUInt128);
}

// An array code is its element's code plus 0x4000, so masking gives the element: 0x4004 becomes
// 0x0004.
DataType ElementType(DataType type) {
  return IsArrayType(type) ? static_cast<DataType>(static_cast<std::uint16_t>(type) & 0x00FF) : type;
}

// Kept apart from DataTypeWidth so that 128-bit values can be read and stored as bytes while the
// integer helpers still refuse them.
std::size_t ElementWidth(DataType type) {
  const DataType element = ElementType(type);
  if (element == DataType::Int128 || element == DataType::UInt128) return 16;
  return DataTypeWidth(element);
}

// Takes the raw code from the wire; one that matches no enumerator falls through to width 0 and is
// refused. The string needs its own test because its width is 0 too.
bool IsKnownDataType(std::uint16_t type) {
  return ElementWidth(static_cast<DataType>(type)) != 0 || type == static_cast<std::uint16_t>(DataType::String);
}

// On success the reader stands just past the value, so consecutive values can be read one after
// another. An array of three 2-byte elements yields 4 + 6 = 10 bytes.
bool ReadValue(ByteReader& reader, DataType type, PropValue& value) {
  // Strings and arrays keep their bytes as sent (count and elements) once their layout is checked.
  ByteReader start = reader;
  // Strings must be handled before the width test below, which would refuse them.
  if (type == DataType::String) {
    std::optional<std::u16string> text;
    if (!reader.String(text)) return false;
    // The copied reader still stands at the value's first byte, so the difference of the offsets
    // is the encoded length, count included.
    return start.Bytes(reader.offset() - start.offset(), value.bytes);
  }
  const std::size_t width = ElementWidth(type);
  if (width == 0) return false;
  if (!IsArrayType(type)) return reader.Bytes(width, value.bytes);
  std::uint32_t count = 0;
  // A count larger than the bytes that follow fails here, before anything is copied.
  if (!reader.U32(count) || count > reader.remaining() / width || !reader.Skip(count * width)) return false;
  return start.Bytes(reader.offset() - start.offset(), value.bytes);
}

// Emits the low bytes first and drops what exceeds the width: -2 as Int16 gives FE FF, and 300 as
// UInt8 gives 2C, which is 44.
PropValue MakeValue(DataType type, std::int64_t number) {
  PropValue value;
  const auto bits = static_cast<std::uint64_t>(number);
  const std::size_t width = DataTypeWidth(type);
  for (std::size_t i = 0; i < width; ++i) value.bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return value;
}

// Reverses MakeValue. A UInt64 above the int64 maximum comes back negative with the same bits.
std::optional<std::int64_t> ValueAsInteger(DataType type, const PropValue& value) {
  const std::size_t width = DataTypeWidth(type);
  if (width == 0 || value.bytes.size() != width) return std::nullopt;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < width; ++i) bits |= std::uint64_t{value.bytes[i]} << (8 * i);
  // Fills the bits above the type's width with the sign. For the Int8 byte FE the sign bit is
  // 0x80, the mask sets everything above the low 8 bits, and the result is -2. A 64-bit value has
  // no bits left to fill.
  if (IsSigned(type) && width < 8) {
    const std::uint64_t signBit = std::uint64_t{1} << (8 * width - 1);
    if (bits & signBit) bits |= ~((signBit << 1) - 1);
  }
  return static_cast<std::int64_t>(bits);
}

// Gives an empty value, without even a count, when the type is not an array or its elements are
// 128 bits wide. An empty element list still gives a count of 0.
PropValue MakeArrayValue(DataType type, std::span<const std::int64_t> elements) {
  const DataType element = ElementType(type);
  if (!IsArrayType(type) || DataTypeWidth(element) == 0) return {};
  ByteWriter writer;
  writer.U32(static_cast<std::uint32_t>(elements.size()));
  for (const std::int64_t number : elements) writer.Bytes(MakeValue(element, number).bytes);
  return PropValue{writer.Take()};
}

std::optional<std::vector<std::int64_t>> ValueAsArray(DataType type, const PropValue& value) {
  const DataType element = ElementType(type);
  const std::size_t width = DataTypeWidth(element);
  if (!IsArrayType(type) || width == 0) return std::nullopt;
  ByteReader reader(value.bytes);
  std::uint32_t count = 0;
  // The count must account for the remaining bytes exactly: two 2-byte elements need 4 bytes after
  // the count, and 5 are refused.
  if (!reader.U32(count) || reader.remaining() != std::size_t{count} * width) return std::nullopt;
  std::vector<std::int64_t> elements;
  elements.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PropValue one;
    reader.Bytes(width, one.bytes);
    elements.push_back(*ValueAsInteger(element, one));
  }
  return elements;
}

PropValue MakeStringValue(const std::optional<std::u16string>& text) {
  ByteWriter writer;
  writer.String(text);
  return PropValue{writer.Take()};
}

std::optional<std::u16string> ValueAsString(const PropValue& value) {
  ByteReader reader(value.bytes);
  std::optional<std::u16string> text;
  // Leftover bytes mean the value is not a single string.
  if (!reader.String(text) || reader.remaining() != 0) return std::nullopt;
  return text.value_or(std::u16string{});
}

// Every value is read with the type given near the start, so an unknown type ends the parse at
// once: nothing would tell where the next field begins.
std::optional<DevicePropDesc> ParseDevicePropDesc(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  DevicePropDesc desc;
  std::uint16_t type = 0;
  if (!reader.U16(desc.code) || !reader.U16(type) || !IsKnownDataType(type)) return std::nullopt;
  desc.dataType = static_cast<DataType>(type);
  std::uint8_t form = 0;
  if (!reader.U8(desc.getSet) || !ReadValue(reader, desc.dataType, desc.factoryDefault) ||
      !ReadValue(reader, desc.dataType, desc.current) || !reader.U8(form))
    return std::nullopt;

  // The form is cast straight from the wire byte; a value without a case ends in the default and
  // rejects the descriptor, as the layout after it is unknown.
  switch (static_cast<PropForm>(form)) {
    case PropForm::None: break;
    case PropForm::Range:
      if (!ReadValue(reader, desc.dataType, desc.rangeMin) || !ReadValue(reader, desc.dataType, desc.rangeMax) ||
          !ReadValue(reader, desc.dataType, desc.rangeStep))
        return std::nullopt;
      break;
    case PropForm::Enumeration: {
      std::uint16_t count = 0;
      if (!reader.U16(count)) return std::nullopt;
      // Values are appended as they are read, so a lying count ends at the data, not in an allocation.
      for (std::uint16_t i = 0; i < count; ++i) {
        PropValue value;
        if (!ReadValue(reader, desc.dataType, value)) return std::nullopt;
        desc.enumeration.push_back(std::move(value));
      }
      break;
    }
    default: return std::nullopt;
  }
  desc.form = static_cast<PropForm>(form);
  return desc;
}

// Range and enumeration members are written only when the form selects them; stale values in the
// others do no harm.
std::vector<std::uint8_t> EncodeDevicePropDesc(const DevicePropDesc& desc) {
  ByteWriter writer;
  writer.U16(desc.code);
  writer.U16(static_cast<std::uint16_t>(desc.dataType));
  writer.U8(desc.getSet);
  WriteValue(writer, desc.factoryDefault);
  WriteValue(writer, desc.current);
  writer.U8(static_cast<std::uint8_t>(desc.form));
  if (desc.form == PropForm::Range) {
    WriteValue(writer, desc.rangeMin);
    WriteValue(writer, desc.rangeMax);
    WriteValue(writer, desc.rangeStep);
  } else if (desc.form == PropForm::Enumeration) {
    // The count is a u16: values past what it can say are left out rather than written uncounted.
    const std::size_t count = std::min<std::size_t>(desc.enumeration.size(), std::numeric_limits<std::uint16_t>::max());
    writer.U16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) WriteValue(writer, desc.enumeration[i]);
  }
  return writer.Take();
}

// The single reads go unchecked because a failure sticks in the reader; the one test at the end
// covers them.
std::optional<ObjectInfo> ParseObjectInfo(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  ObjectInfo info;
  std::uint16_t protection = 0;
  reader.U32(info.storageId);
  reader.U16(info.format);
  reader.U16(protection);
  reader.U32(info.compressedSize);
  // Twelve bytes have been read here, so this skips 14.
  reader.Skip(kObjectInfoImageWidth - reader.offset());  // thumbnail format, size and dimensions
  reader.U32(info.imageWidth);
  reader.U32(info.imageHeight);
  reader.Skip(kObjectInfoFileName - reader.offset());  // bit depth, parent, association, sequence number
  std::optional<std::u16string> modificationDate, keywords;
  reader.String(info.fileName);
  reader.String(info.captureDate);
  // The last two strings are read but not kept, so a dataset cut off inside them is still refused.
  reader.String(modificationDate);
  reader.String(keywords);
  if (!reader.ok()) return std::nullopt;
  return info;
}

// Unmodelled fields are written as zeros of their exact widths, which keeps the image width at
// offset 26 and the file name at 52. Parsing a dataset and encoding it again therefore loses the
// camera's values for them.
std::vector<std::uint8_t> EncodeObjectInfo(const ObjectInfo& info) {
  ByteWriter writer;
  writer.U32(info.storageId);
  writer.U16(info.format);
  writer.U16(0);  // protection status: none
  writer.U32(info.compressedSize);
  writer.U16(0);  // thumbnail format
  writer.U32(0);  // thumbnail size
  writer.U32(0);  // thumbnail width
  writer.U32(0);  // thumbnail height
  writer.U32(info.imageWidth);
  writer.U32(info.imageHeight);
  writer.U32(0);  // bit depth
  writer.U32(0);  // parent object
  writer.U16(0);  // association type
  writer.U32(0);  // association description
  writer.U32(0);  // sequence number
  writer.String(info.fileName);
  writer.String(info.captureDate);
  writer.String(std::nullopt);  // modification date
  writer.String(std::nullopt);  // keywords
  return writer.Take();
}

// An empty list is a valid result, distinct from the nullopt of a malformed one.
std::optional<std::vector<std::uint16_t>> ParseCodeList(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  std::vector<std::uint16_t> codes;
  if (!reader.U16Array(codes)) return std::nullopt;
  return codes;
}

}  // namespace ptp
