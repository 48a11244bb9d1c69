#pragma once
// BMP files: a 14-byte file header and a 40-byte info header (24 bits, bottom-up rows, no compression),
// then the DIB pixels; and the conversion of a captured JPEG file into one.

#include <array>
#include <cstdint>
#include <filesystem>

namespace camera {

inline constexpr std::size_t kBmpHeadersSize = 54;

// The two headers for `pixelBytes` bytes of pixels, little-endian as stored.
std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(std::uint32_t pixelBytes, std::int32_t width, std::int32_t height);

// Writes the headers and the pixels to `path`, replacing an existing file: beside it first, then renamed,
// so that the name never holds half a picture. Nothing (and no file) for null
// pixels or zero bytes. True when every byte was written and the file closed; otherwise errno tells why.
bool WriteBmpFile(const std::filesystem::path& path, std::uint32_t pixelBytes, const std::uint8_t* pixels,
                  std::int32_t width, std::int32_t height);

// Decodes the JPEG file `source` and writes it as a BMP file `target`. False, with a log entry, when the
// source cannot be read or decoded (errno EBADMSG) or the target cannot be written; errno tells why.
bool ConvertJpegToBmp(const std::filesystem::path& target, const std::filesystem::path& source);

}  // namespace camera
