#include "virtual/jpeg_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace vcam {

namespace {

// Everything libjpeg touches lives here, on the heap and reached through one pointer that does not
// change after setjmp, so nothing is indeterminate when an error longjmps back.
struct Compressor {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  std::jmp_buf escape{};
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  bool created = false;
};

[[noreturn]] void LeaveOnError(j_common_ptr cinfo) {
  std::longjmp(static_cast<Compressor*>(cinfo->client_data)->escape, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Runs the whole compression; returns false when libjpeg reported an error. No object with a destructor
// may live in this frame: longjmp would skip it.
bool Compress(Compressor* c, const RgbImage& image, int quality, std::span<const std::uint8_t> exif) {
  c->cinfo.err = jpeg_std_error(&c->errors);
  c->cinfo.client_data = c;  // kept by jpeg_create_compress
  c->errors.error_exit = LeaveOnError;
  c->errors.output_message = IgnoreMessage;
  if (setjmp(c->escape) != 0) return false;

  jpeg_create_compress(&c->cinfo);
  c->created = true;
  jpeg_mem_dest(&c->cinfo, &c->output, &c->outputSize);
  c->cinfo.image_width = image.width;
  c->cinfo.image_height = image.height;
  c->cinfo.input_components = 3;
  c->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c->cinfo);
  jpeg_set_quality(&c->cinfo, std::clamp(quality, 1, 100), TRUE);
  c->cinfo.dct_method = JDCT_ISLOW;
  c->cinfo.write_JFIF_header = exif.empty() ? TRUE : FALSE;  // Exif and JFIF both want to follow SOI
  jpeg_start_compress(&c->cinfo, TRUE);
  if (!exif.empty()) jpeg_write_marker(&c->cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  while (c->cinfo.next_scanline < c->cinfo.image_height) {
    // libjpeg's API takes non-const rows; it only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + c->cinfo.next_scanline * stride);
    jpeg_write_scanlines(&c->cinfo, &row, 1);
  }
  jpeg_finish_compress(&c->cinfo);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const RgbImage& image, int quality,
                                                    std::span<const std::uint8_t> exif) {
  constexpr std::size_t kLargestSegmentData = 65533;
  if (image.width == 0 || image.height == 0 || exif.size() > kLargestSegmentData ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return std::nullopt;
  auto compressor = std::make_unique<Compressor>();
  const bool ok = Compress(compressor.get(), image, quality, exif);
  std::optional<std::vector<std::uint8_t>> result;
  if (ok && compressor->output != nullptr)
    result.emplace(compressor->output, compressor->output + compressor->outputSize);
  if (compressor->created) jpeg_destroy_compress(&compressor->cinfo);
  std::free(compressor->output);  // jpeg_mem_dest's buffer is malloc'ed and left to the caller
  return result;
}

}  // namespace vcam
