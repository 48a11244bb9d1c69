// JPEG bytes from a camera through the library's codec: the header read into a DIB header, the picture
// decoded into a buffer of exactly that size (the sanitizers catch a write past it), and the BMP headers the
// conversion would write. A header that reads is one the limits allow; a decoded picture has its row
// padding zeroed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "imaging/bmp_file.h"
#include "imaging/jpeg_codec.h"

using camera::BmpHeaders;
using camera::DecodeJpeg;
using camera::JpegDecode;
using camera::kBmpHeadersSize;
using camera::kMaxPictureBytes;
using camera::kMaxPixelsPerByte;
using camera::ReadJpegHeader;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::uint32_t U32At(const std::uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Pictures above this are only read for their header here: decoding them takes longer than a fuzzing run
// should spend on one input, and their size changes nothing in the decoder's paths.
constexpr std::uint64_t kMaxDecodedBytes = 8u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::BITMAPINFOHEADER header{};
  if (!ReadJpegHeader(data, size, &header)) return 0;
  const auto width = static_cast<std::uint64_t>(header.biWidth);
  const auto height = static_cast<std::uint64_t>(header.biHeight);
  Check(header.biSize == 40 && header.biBitCount == 24 && header.biPlanes == 1 && width > 0 && height > 0);
  Check(header.biSizeImage == platform::DibStride(width) * height && header.biSizeImage <= kMaxPictureBytes);
  Check(width * height <= std::uint64_t{size} * kMaxPixelsPerByte);

  const auto bmp = BmpHeaders(header.biSizeImage, header.biWidth, header.biHeight);
  Check(U32At(bmp.data() + 2) == header.biSizeImage + kBmpHeadersSize);
  Check(U32At(bmp.data() + 18) == width && U32At(bmp.data() + 22) == height);

  if (header.biSizeImage > kMaxDecodedBytes) return 0;
  const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(header.biSizeImage);
  if (DecodeJpeg(data, size, header, pixels.get()) != JpegDecode::kDecoded) return 0;
  const std::uint64_t stride = platform::DibStride(width);
  for (std::uint64_t row = 0; row < height; ++row) {
    for (std::uint64_t at = width * 3; at < stride; ++at) Check(pixels[row * stride + at] == 0);
  }
  return 0;
}
