// The luminance histogram of a DIB: the luma of each sampled pixel, which pixels a step samples, and the
// headers it refuses.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "imaging/luma_histogram.h"

namespace camera::imaging_test {
namespace {

// A DIB of one colour (blue, green, red), its row padding left as garbage that must not be counted.
std::vector<std::uint8_t> Solid(const platform::BITMAPINFOHEADER& header, std::uint8_t b, std::uint8_t g,
                                std::uint8_t r) {
  std::vector<std::uint8_t> pixels(header.biSizeImage, 0xEE);
  const auto stride = platform::DibStride(header.biWidth);
  for (std::int32_t y = 0; y < header.biHeight; ++y) {
    for (std::int32_t x = 0; x < header.biWidth; ++x) {
      // Rows are a stride apart, not three times the width: at width 5, pixel (1, 1) starts at 16
      // + 3 = 19. Row order does not matter with a single colour.
      std::uint8_t* p = pixels.data() + y * stride + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  }
  return pixels;
}

// The expected lumas follow the weights 0.299, 0.587 and 0.114 for red, green and blue, rounded to
// nearest: full green gives 149.685 and must land in bin 150, not 149. Equal channels keep their
// own value.
TEST(LumaHistogramTest, EachSampleFallsOnTheLumaOfItsColour) {
  struct Case {
    std::uint8_t b, g, r;
    int luma;
  };
  const Case cases[] = {
      {0, 0, 0, 0},     {255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 255, 76},
      {0, 255, 0, 150}, {255, 0, 0, 29},      {17, 17, 17, 17},
  };
  const auto header = platform::DibHeader24(5, 3);  // 15 bytes a row, padded to 16
  for (const Case& c : cases) {
    const auto pixels = Solid(header, c.b, c.g, c.r);
    const auto histogram = CountLuma(header, pixels.data(), 1);
    EXPECT_EQ(histogram.samples, 15u);
    EXPECT_EQ(histogram.bins[c.luma], 15u) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // The bins add up to the 15 pixels, so neither a padding byte nor a stray sample was counted
    // in another bin.
    EXPECT_EQ(std::accumulate(histogram.bins.begin(), histogram.bins.end(), 0u), 15u);
  }
}

TEST(LumaHistogramTest, AStepSamplesEveryStepthPixelOfEveryStepthRowFromTheFirst) {
  struct Case {
    std::int32_t width, height;
    int step;
    std::uint32_t samples;
  };
  // Sampling starts at pixel 0, so each side gives its length divided by the step, rounded up: 9
  // at step 4 takes 0, 4 and 8, hence 3 x 3 = 9 samples, and 5 x 3 at step 2 takes 3 x 2 = 6.
  const Case cases[] = {
      {8, 8, 4, 4}, {9, 9, 4, 9}, {1, 1, 4, 1}, {320, 240, 4, 80 * 60}, {5, 3, 1, 15}, {5, 3, 2, 6},
  };
  for (const Case& c : cases) {
    const auto header = platform::DibHeader24(c.width, c.height);
    const auto pixels = Solid(header, 0, 0, 0);
    const auto histogram = CountLuma(header, pixels.data(), c.step);
    EXPECT_EQ(histogram.samples, c.samples) << c.width << "x" << c.height << " step " << c.step;
    EXPECT_EQ(histogram.bins[0], c.samples);
  }
}

// Each call spoils one thing and keeps the rest valid, so the zero count can come only from that
// one.
TEST(LumaHistogramTest, UnpaintableHeadersNoPixelsAndNoStepCountNothing) {
  const auto good = platform::DibHeader24(4, 4);
  const auto pixels = Solid(good, 1, 2, 3);
  auto topDown = good;
  topDown.biHeight = -4;
  auto thirtyTwoBits = good;
  thirtyTwoBits.biBitCount = 32;
  for (const auto& header : {topDown, thirtyTwoBits}) {
    EXPECT_EQ(CountLuma(header, pixels.data(), 1).samples, 0u);
  }
  EXPECT_EQ(CountLuma(good, nullptr, 1).samples, 0u);
  // A step of 0 would never advance to the next pixel, so it has to be turned away before any
  // sampling.
  EXPECT_EQ(CountLuma(good, pixels.data(), 0).samples, 0u);
}

}  // namespace
}  // namespace camera::imaging_test
