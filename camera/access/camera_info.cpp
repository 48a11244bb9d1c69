#include "access/camera_info.h"

#include <cstddef>

#include "platform/little_endian.h"

namespace camera {

using platform::LittleEndianReader;

namespace {

// An 8-bit count of UTF-16 units (the terminating zero included), then the units; a count of 0 is an
// absent string. The text ends at its first zero unit.
bool ReadString(LittleEndianReader& reader, std::optional<std::u16string>& value) {
  std::uint8_t count = 0;
  std::span<const std::uint8_t> units;
  if (!reader.U8(count) || !reader.Take(std::size_t{count} * 2, units)) return false;
  if (count == 0) {
    value.reset();
    return true;
  }
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    const auto unit = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
    if (unit == u'\0') break;
    text += unit;
  }
  value = std::move(text);
  return true;
}

// A 32-bit count, then that many 16-bit codes; a count larger than the rest of the dataset fails before
// anything is allocated.
bool ReadList(LittleEndianReader& reader, std::vector<std::uint16_t>& values) {
  std::uint32_t count = 0;
  std::span<const std::uint8_t> codes;
  if (!reader.U32(count) || reader.remaining() / 2 < count || !reader.Take(std::size_t{count} * 2, codes)) {
    return false;
  }
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>(codes[2 * i] | codes[2 * i + 1] << 8);
  return true;
}

}  // namespace

CameraInfo ParseCameraInfo(std::span<const std::uint8_t> dataset) {
  CameraInfo info;
  LittleEndianReader reader(dataset);
  // Field by field in dataset order; the first field that does not fit ends the parse.
  reader.U16(info.standardVersion) && reader.U32(info.vendorExtensionId) && reader.U16(info.vendorExtensionVersion) &&
      ReadString(reader, info.vendorExtensionDesc) && reader.U16(info.functionalMode) &&
      ReadList(reader, info.operations) && ReadList(reader, info.events) && ReadList(reader, info.deviceProperties) &&
      ReadList(reader, info.captureFormats) && ReadList(reader, info.imageFormats) &&
      ReadString(reader, info.manufacturer) && ReadString(reader, info.model) &&
      ReadString(reader, info.deviceVersion) && ReadString(reader, info.serialNumber);
  return info;
}

}  // namespace camera
