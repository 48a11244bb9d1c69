/*
 * Supplies the imaging tests with folders, log text, pictures and pixel checks. The log capture
 * points the process-wide log at a file in its own temporary folder and reads that file anew for
 * each query, so only one capture should be alive at a time. JPEGs are made in memory, and their
 * claimed size can be patched afterwards without touching the picture data. The pixel helpers then
 * compare a decoded DIB with the colour a picture was made from.
 */
#include "imaging_support.h"

#include <jpeglib.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/log_file.h"
#include "virtual/jpeg_encoder.h"

namespace camera::imaging_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lum-imaging-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` must be writable and afterwards holds the real
  // folder name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing a filesystem error, which
  // would end the process if it left a destructor.
  std::filesystem::remove_all(path_, ignored);
}

LogCapture::LogCapture() { LogFile::Instance().Open(dir_ / "main.log", 0); }

// Runs before the member `dir_` is destroyed, so the log is closed by the time its folder is
// removed.
LogCapture::~LogCapture() { LogFile::Instance().Close(); }

std::string LogCapture::Text() const {
  const auto bytes = ReadFile(dir_ / "main.log");
  return std::string(bytes.begin(), bytes.end());
}

// Counts matches that don't overlap: "aa" occurs twice in "aaaa". The text must not be empty, or
// the search would never advance.
int LogCapture::Count(const std::string& text) const {
  const std::string all = Text();
  int count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
  return count;
}

void LogCapture::Mark() { mark_ = Text().size(); }

// The mark is a byte offset, 0 until the first Mark, so the log may only grow in between; substr
// throws if the text has become shorter.
std::string LogCapture::SinceMark() const { return Text().substr(mark_); }

std::vector<std::uint8_t> SolidJpeg(std::uint32_t width, std::uint32_t height, Rgb colour, int quality) {
  vcam::RgbImage image{width, height, {}};
  image.pixels.reserve(std::size_t{width} * height * 3);
  // Widened before multiplying, so that large sizes don't wrap in 32 bits.
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    image.pixels.insert(image.pixels.end(), {colour.r, colour.g, colour.b});
  }
  return vcam::EncodeJpeg(image, quality).value();
}

std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height) {
  // Starts behind the two-byte start marker; the bound keeps i + 8 inside the data. After the
  // marker come two length bytes and one precision byte, then height before width, high byte
  // first: 16384 is written as 40 00.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no SOF0 or SOF2 marker";
  return jpeg;
}

// A row takes 16384 * 3 = 49152 bytes, already a multiple of 4; times 21845 that is 1073725440
// bytes, 16384 short of 1 GiB.
std::vector<std::uint8_t> GiantClaimFrame() { return WithClaimedSize(SolidJpeg(8, 8, {200, 40, 40}), 16384, 21845); }

std::vector<std::uint8_t> GreyJpeg(std::uint32_t width, std::uint32_t height, std::uint8_t level) {
  // Known-good input: libjpeg's standard error handling is enough here.
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* output = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &output, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set before; they also reset the
  // quantisation tables, so the quality comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(width, level);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // libjpeg allocates the output and leaves freeing it to the caller; pointer and size are final
  // only after jpeg_finish_compress.
  std::vector<std::uint8_t> jpeg(output, output + size);
  jpeg_destroy_compress(&cinfo);
  std::free(output);
  return jpeg;
}

Rgb DibPixel(const platform::BITMAPINFOHEADER& header, const std::vector<std::uint8_t>& pixels, std::int32_t x,
             std::int32_t y) {
  const std::size_t stride = platform::DibStride(static_cast<std::uint64_t>(header.biWidth));
  // The bottom row is stored first: with a height of 240, row 0 starts at 239 * stride. Bytes lie
  // as blue, green, red, and `at` throws for a pixel outside the buffer.
  const std::size_t at = static_cast<std::size_t>(header.biHeight - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
  return {pixels.at(at + 2), pixels.at(at + 1), pixels.at(at)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  // A file that can't be opened reads as empty, which lets tests poll for one that doesn't exist
  // yet.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace camera::imaging_test
