#pragma once
// Device-independent bitmap header: 24-bit pixels, rows bottom-up, each row padded to 4 bytes.

#include <cstddef>
#include <cstdint>

namespace platform {

struct BITMAPINFOHEADER {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr std::uint32_t BI_RGB = 0;

// Bytes of one 24-bit row, rounded up to a multiple of four.
constexpr std::uint64_t DibStride(std::uint64_t width) { return (width * 3 + 3) / 4 * 4; }

// Bytes of pixels behind a header that windows paint: 24 bits, BI_RGB, positive width and height (rows
// bottom-up). 0 for any other header, which is refused rather than guessed at.
constexpr std::uint64_t PaintableDibBytes(const BITMAPINFOHEADER& header) {
  if (header.biBitCount != 24 || header.biCompression != BI_RGB) return 0;
  if (header.biWidth <= 0 || header.biHeight <= 0) return 0;
  return DibStride(static_cast<std::uint64_t>(header.biWidth)) * static_cast<std::uint64_t>(header.biHeight);
}

// The header of a 24-bit bottom-up DIB of this size (its size and pixel count within 32 bits).
constexpr BITMAPINFOHEADER DibHeader24(std::int32_t width, std::int32_t height) {
  BITMAPINFOHEADER header;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<std::uint32_t>(PaintableDibBytes(header));
  return header;
}

}  // namespace platform
