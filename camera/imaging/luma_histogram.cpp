/*
 * Adds the luma of each sampled pixel to a histogram bin and keeps the total beside the bins, so
 * the bins sum to that total.
 */
#include "imaging/luma_histogram.h"

#include <cstddef>

namespace camera {

platform::LumaHistogram CountLuma(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, int step) {
  platform::LumaHistogram histogram;
  if (pixels == nullptr || step < 1 || platform::PaintableDibBytes(header) == 0) return histogram;
  const auto width = static_cast<std::size_t>(header.biWidth);
  const auto height = static_cast<std::size_t>(header.biHeight);
  const auto stride = static_cast<std::size_t>(platform::DibStride(width));
  const auto every = static_cast<std::size_t>(step);
  std::uint32_t samples = 0;
  // Row 0 and column 0 are sampled whatever the step: 320 x 240 at step 4 gives 80 x 60 = 4800
  // samples.
  for (std::size_t row = 0; row < height; row += every) {
    const std::uint8_t* line = pixels + row * stride;
    for (std::size_t column = 0; column < width; column += every) {
      const std::uint8_t* pixel = line + 3 * column;
      // Blue, green, red; the weights are those of 0.114, 0.587 and 0.299 in 1/65536ths, rounding added.
      const std::uint32_t luma = (7471u * pixel[0] + 38470u * pixel[1] + 19595u * pixel[2] + 32768u) >> 16;
      // The weights sum to 65536, so white gives (255 x 65536 + 32768) >> 16 = 255 and the index
      // stays within 0 to 255.
      ++histogram.bins[luma];
      ++samples;
    }
  }
  histogram.samples = samples;
  return histogram;
}

}  // namespace camera
