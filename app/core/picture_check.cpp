#include "core/picture_check.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/little_endian.h"

namespace lum {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Markers without a length: TEM, the restart markers and the start of an image.
bool Standalone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// The end of the entropy-coded data from `at`: the offset of the marker that ends it, or the size when the
// data runs to the end of the bytes. Inside it 0xFF is followed by 0 (a stuffed byte) or a restart marker.
std::size_t ScanEnd(std::span<const std::uint8_t> bytes, std::size_t at) {
  while (at < bytes.size()) {
    const void* found = std::memchr(bytes.data() + at, kMarker, bytes.size() - at);
    if (found == nullptr) return bytes.size();
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
    if (at + 1 >= bytes.size()) return bytes.size();
    const std::uint8_t next = bytes[at + 1];
    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
      at += 2;
    } else if (next == kMarker) {
      at += 1;  // a fill byte before a marker
    } else {
      return at;
    }
  }
  return bytes.size();
}

bool JpegComplete(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;  // after the start of the image
  while (at < bytes.size()) {
    // Stray bytes before a marker are passed over, as decoders pass over them.
    while (at < bytes.size() && bytes[at] != kMarker) ++at;
    while (at < bytes.size() && bytes[at] == kMarker) ++at;
    if (at >= bytes.size()) return false;
    const std::uint8_t marker = bytes[at++];
    if (marker == kEndOfImage) return true;
    if (marker == 0x00 || Standalone(marker)) continue;
    if (at + 2 > bytes.size()) return false;
    const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
    if (length < 2 || at + length > bytes.size()) return false;
    at += length;
    if (marker == kStartOfScan) at = ScanEnd(bytes, at);
  }
  return false;
}

bool BmpComplete(std::span<const std::uint8_t> bytes) {
  platform::LittleEndianReader reader(bytes);
  std::uint16_t signature = 0;
  std::uint32_t fileSize = 0;
  std::uint32_t reserved = 0;
  std::uint32_t pixelsAt = 0;
  std::uint32_t headerSize = 0;
  if (!reader.U16(signature) || !reader.U32(fileSize) || !reader.U32(reserved) || !reader.U32(pixelsAt) ||
      !reader.U32(headerSize)) {
    return false;
  }
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, never compressed
    std::uint16_t w = 0;
    std::uint16_t h = 0;
    if (!reader.U16(w) || !reader.U16(h) || !reader.U16(planes) || !reader.U16(bitCount)) return false;
    width = w;
    height = h;
  } else if (headerSize >= 40) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (!reader.U32(w) || !reader.U32(h) || !reader.U16(planes) || !reader.U16(bitCount) || !reader.U32(compression)) {
      return false;
    }
    width = static_cast<std::int32_t>(w);
    height = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(h)));  // negative: top-down rows
  } else {
    return false;
  }
  constexpr std::uint32_t kRgb = 0;
  constexpr std::uint32_t kBitFields = 3;
  constexpr std::uint32_t kAlphaBitFields = 6;
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return true;
  if (width <= 0 || height <= 0 || bitCount == 0 || bitCount > 32) return false;
  const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
  return std::int64_t{pixelsAt} + rowBytes * height <= static_cast<std::int64_t>(bytes.size());
}

}  // namespace

PictureFormat FormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::kJpeg;
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return PictureFormat::kBmp;
  return PictureFormat::kUnknown;
}

bool PictureComplete(std::span<const std::uint8_t> bytes, PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return JpegComplete(bytes);
    case PictureFormat::kBmp: return BmpComplete(bytes);
    case PictureFormat::kUnknown: break;
  }
  return false;
}

}  // namespace lum
