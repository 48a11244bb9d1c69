#include "access/camera_info.h"

#include <cstddef>

namespace {

// Little-endian reads that never pass the end of the dataset: a read that does not fit fails and leaves
// its field untouched.
class DatasetReader {
 public:
  explicit DatasetReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool U16(std::uint16_t& value) {
    std::uint64_t v = 0;
    if (!Little(2, v)) return false;
    value = static_cast<std::uint16_t>(v);
    return true;
  }

  bool U32(std::uint32_t& value) {
    std::uint64_t v = 0;
    if (!Little(4, v)) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
  }

  // An 8-bit count of UTF-16 units (the terminating zero included), then the units; a count of 0 is an
  // absent string. The text ends at its first zero unit.
  bool String(std::optional<std::u16string>& value) {
    if (Remaining() < 1) return false;
    const std::size_t count = bytes_[offset_];
    if (Remaining() - 1 < count * 2) return false;
    ++offset_;
    if (count == 0) {
      value.reset();
      return true;
    }
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
      const auto unit = static_cast<char16_t>(bytes_[offset_ + 2 * i] | bytes_[offset_ + 2 * i + 1] << 8);
      if (unit == u'\0') break;
      text += unit;
    }
    offset_ += count * 2;
    value = std::move(text);
    return true;
  }

  // A 32-bit count, then that many 16-bit codes; a count larger than the rest of the dataset fails before
  // anything is allocated.
  bool List(std::vector<std::uint16_t>& values) {
    std::uint64_t count = 0;
    if (!Peek(4, count) || (Remaining() - 4) / 2 < count) return false;
    offset_ += 4;
    std::vector<std::uint16_t> codes(static_cast<std::size_t>(count));
    for (auto& code : codes) U16(code);
    values = std::move(codes);
    return true;
  }

 private:
  std::size_t Remaining() const { return bytes_.size() - offset_; }

  bool Peek(std::size_t size, std::uint64_t& value) const {
    if (Remaining() < size) return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes_[offset_ + i]) << (8 * i);
    return true;
  }

  bool Little(std::size_t size, std::uint64_t& value) {
    if (!Peek(size, value)) return false;
    offset_ += size;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace

CameraInfo ParseCameraInfo(std::span<const std::uint8_t> dataset) {
  CameraInfo info;
  DatasetReader reader(dataset);
  // Field by field in dataset order; the first field that does not fit ends the parse.
  reader.U16(info.standardVersion) && reader.U32(info.vendorExtensionId) &&
      reader.U16(info.vendorExtensionVersion) && reader.String(info.vendorExtensionDesc) &&
      reader.U16(info.functionalMode) && reader.List(info.operations) && reader.List(info.events) &&
      reader.List(info.deviceProperties) && reader.List(info.captureFormats) && reader.List(info.imageFormats) &&
      reader.String(info.manufacturer) && reader.String(info.model) && reader.String(info.deviceVersion) &&
      reader.String(info.serialNumber);
  return info;
}
