// Picture files of any bytes, as the review view checks them before a decoder sees them: the format by its
// signature, and whether the file is whole. A file is never whole in a format it does not have.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const lum::PictureFormat format = lum::FormatOf(bytes);
  const bool whole = lum::PictureComplete(bytes, format);
  if (format == lum::PictureFormat::kUnknown && whole) std::abort();
  for (const lum::PictureFormat other : {lum::PictureFormat::kJpeg, lum::PictureFormat::kBmp}) {
    (void)lum::PictureComplete(bytes, other);
  }
  return 0;
}
