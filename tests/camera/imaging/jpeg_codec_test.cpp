// JPEG to DIB: the header a picture gets, grey pictures shown grey, padding written, and every broken
// input ending the call with a failure, never the process and never a write past the buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "colour_bars_fixture.h"
#include "imaging/jpeg_codec.h"
#include "imaging_support.h"
#include "progressive_fixture.h"
#include "virtual/virtual_camera.h"

namespace camera::imaging_test {
namespace {

// Feeds in-memory JPEGs to ReadJpegHeader and DecodeJpeg and checks the results, the pixels and
// the log. The order of calls matters: the header read comes first, its biSizeImage sizes the
// pixel buffer, and the same header then tells DecodeJpeg what picture that buffer was made for.
// Most buffers that matter for stray or missing writes are prefilled with 0xEE. A LogCapture made
// at the start of a test or case lets it count the entries its own calls caused.
TEST(JpegCodecTest, HeaderDescribesABottomUpDibWithPaddedRows) {
  LogCapture log;
  struct Case {
    std::vector<std::uint8_t> jpeg;
    std::int32_t width, height;
    std::uint32_t sizeImage;
  };
  // A row is three bytes a pixel rounded up to a multiple of 4: widths 1, 5 and 7 give 3, 15 and
  // 21 bytes, stored as 4, 16 and 24, while 320 gives 960 and needs no padding.
  const Case cases[] = {
      {kColourBarsJpeg, 5, 2, 16 * 2},  // 15 bytes a row, padded to 16
      {SolidJpeg(1, 1, {1, 2, 3}), 1, 1, 4},
      {SolidJpeg(320, 240, {1, 2, 3}), 320, 240, 960 * 240},
      {GreyJpeg(7, 3, 100), 7, 3, 24 * 3},
  };
  for (const Case& c : cases) {
    platform::BITMAPINFOHEADER header{};
    header.biClrUsed = 99;  // everything is written
    ASSERT_TRUE(ReadJpegHeader(c.jpeg.data(), c.jpeg.size(), &header)) << c.width << "x" << c.height;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    // A positive height is what marks a DIB as bottom-up; a top-down one would carry it negated.
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, 0u);
    EXPECT_EQ(header.biSizeImage, c.sizeImage);
    EXPECT_EQ(header.biXPelsPerMeter, 0);
    EXPECT_EQ(header.biYPelsPerMeter, 0);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);
  }
  EXPECT_EQ(log.Count("Error"), 0);
}

// Both pictures have padded rows, one byte at width 5 and three at width 7. The colour bars differ
// between top and bottom, so a picture stored upside down would fail.
TEST(JpegCodecTest, DecodesBottomUpWithZeroedPaddingAndGreyAsGrey) {
  struct Case {
    std::vector<std::uint8_t> jpeg;
    Rgb top, bottom;  // leftmost pixel of the top and of the bottom row
  };
  const Case cases[] = {
      {kColourBarsJpeg, {255, 0, 0}, {255, 255, 0}},
      {GreyJpeg(7, 3, 100), {100, 100, 100}, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    platform::BITMAPINFOHEADER header{};
    ASSERT_TRUE(ReadJpegHeader(c.jpeg.data(), c.jpeg.size(), &header));
    // With 0xEE everywhere beforehand, a padding byte the decoder skips stays non-zero and is
    // caught below.
    std::vector<std::uint8_t> pixels(header.biSizeImage, 0xEE);
    ASSERT_EQ(DecodeJpeg(c.jpeg.data(), c.jpeg.size(), header, pixels.data()), JpegDecode::kDecoded);
    // JPEG is lossy, so colours are compared through Near and not for equality. DibPixel takes row
    // 0 as the top of the picture, although a bottom-up DIB stores that row last.
    EXPECT_PRED3(Near, DibPixel(header, pixels, 0, 0), c.top, 6);
    EXPECT_PRED3(Near, DibPixel(header, pixels, 0, header.biHeight - 1), c.bottom, 6);
    const std::size_t stride = platform::DibStride(static_cast<std::uint64_t>(header.biWidth));
    for (std::int32_t row = 0; row < header.biHeight; ++row) {
      // Padding starts right after the last pixel: byte 15 alone for width 5, bytes 21 to 23 for
      // width 7.
      for (std::size_t at = static_cast<std::size_t>(header.biWidth) * 3; at < stride; ++at) {
        EXPECT_EQ(pixels[row * stride + at], 0) << "padding of row " << row;
      }
    }
  }
}

TEST(JpegCodecTest, BrokenInputFailsCleanly) {
  const auto good = vcam::RenderFrameJpeg(320, 240, 7);
  auto corruptTables = good;
  for (std::size_t i = 0; i + 1 < corruptTables.size(); ++i) {
    // FF C4 opens a Huffman table segment: two length bytes and a table id follow, so the sixteen
    // counts start at i + 5. The first becomes 255 codes of one bit, where at most two can exist.
    if (corruptTables[i] == 0xFF && corruptTables[i + 1] == 0xC4) corruptTables[i + 5] = 0xFF;  // Huffman counts
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool headerReads;
  };
  // The first four fail while the header is read, the Huffman case included, because tables ahead
  // of the scan are parsed then. The last two have intact headers and run out of picture data.
  const Case cases[] = {
      {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, false},
      {"start marker only", {0xFF, 0xD8}, false},
      {"cut inside the header", {good.begin(), good.begin() + 40}, false},
      {"Huffman table corrupt", corruptTables, false},
      {"cut inside the picture data", {good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)}, true},
      {"claims a larger picture than its data", WithClaimedSize(good, 320, 480), true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    platform::BITMAPINFOHEADER header{};
    EXPECT_EQ(ReadJpegHeader(c.bytes.data(), c.bytes.size(), &header), c.headerReads) << c.name;
    if (!c.headerReads) {
      EXPECT_EQ(log.Count("Decoding jpg header failed"), 1) << c.name;
      // A failed header read gives no size to work with, so the intact picture's header supplies a
      // buffer, and DecodeJpeg must still refuse the broken bytes.
      ASSERT_TRUE(ReadJpegHeader(good.data(), good.size(), &header));
    }
    // Decoding against a header of the same size as the broken picture claims, so only its data can fail.
    std::vector<std::uint8_t> pixels(header.biSizeImage);
    const JpegDecode result = DecodeJpeg(c.bytes.data(), c.bytes.size(), header, pixels.data());
    EXPECT_NE(result, JpegDecode::kDecoded) << c.name;
    if (c.headerReads) {
      EXPECT_EQ(result, JpegDecode::kFailed) << c.name;
      EXPECT_EQ(log.Count("Decoding jpg header failed, for reading data on read scanlines"), 1) << c.name;
    }
  }
}

TEST(JpegCodecTest, AMissingEndMarkerAfterTheLastRowStillDecodes) {
  auto jpeg = SolidJpeg(16, 16, {0, 0, 255});
  // Makes sure the last two bytes are a marker, so that the cut below takes no picture data.
  ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  jpeg.resize(jpeg.size() - 2);  // no EOI
  platform::BITMAPINFOHEADER header{};
  ASSERT_TRUE(ReadJpegHeader(jpeg.data(), jpeg.size(), &header));
  std::vector<std::uint8_t> pixels(header.biSizeImage);
  EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), header, pixels.data()), JpegDecode::kDecoded);
}

TEST(JpegCodecTest, APictureOfAnotherSizeIsNotDecodedIntoTheBuffer) {
  LogCapture log;
  const auto small = SolidJpeg(16, 16, {1, 2, 3});
  const auto large = SolidJpeg(32, 32, {1, 2, 3});
  platform::BITMAPINFOHEADER header{};
  // This header allows for 16 x 48 = 768 bytes, while the large picture would need 32 x 96 = 3072.
  ASSERT_TRUE(ReadJpegHeader(small.data(), small.size(), &header));
  std::vector<std::uint8_t> pixels(header.biSizeImage, 0xEE);
  EXPECT_EQ(DecodeJpeg(large.data(), large.size(), header, pixels.data()), JpegDecode::kOtherSize);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0xEE; }));
  // A size mismatch has its own result and is not logged as an error.
  EXPECT_EQ(log.Count("Error"), 0);
}

// Trailing bytes after the end marker: a file that is long enough for what its header claims.
std::vector<std::uint8_t> PaddedTo(std::vector<std::uint8_t> jpeg, std::size_t size) {
  jpeg.resize(std::max(size, jpeg.size()), 0);
  return jpeg;
}

// Only headers are read here, so the giant sizes never cost a pixel buffer. Both "is too large"
// cases carry enough bytes for their claim (16384 x 21846 needs 349536 and has 400000), which
// leaves the pixel limit as the one reason to refuse them.
TEST(JpegCodecTest, PicturesBeyondWhatTheirBytesCanHoldOrAbove1GiBOfPixelsAreRefused) {
  LogCapture log;
  const auto jpeg = SolidJpeg(8, 8, {1, 2, 3});
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool accepted;
    const char* reason;
  };
  // 16384 pixels make a 49152-byte row: 21845 rows fit in 1 GiB, 21846 do not; those 358 million pixels
  // need at least 349520 bytes at 1024 pixels a byte.
  const Case cases[] = {
      {PaddedTo(WithClaimedSize(jpeg, 16384, 21845), 349520), true, nullptr},
      {PaddedTo(WithClaimedSize(jpeg, 16384, 21846), 400000), false, "is too large"},
      {PaddedTo(WithClaimedSize(jpeg, 65500, 65500), 5000000), false, "is too large"},
      {GiantClaimFrame(), false, "16384 x 21845 pixels cannot be held by 634 bytes"},
      {PaddedTo(WithClaimedSize(jpeg, 16384, 21845), 349519), false, "cannot be held by 349519 bytes"},
  };
  for (const Case& c : cases) {
    // The log is shared by the cases, so the mark keeps an earlier refusal from satisfying a later
    // one.
    log.Mark();
    platform::BITMAPINFOHEADER header{};
    EXPECT_EQ(ReadJpegHeader(c.bytes.data(), c.bytes.size(), &header), c.accepted) << c.bytes.size();
    if (c.accepted) {
      // This is 1073725440 bytes, 16384 short of 1 GiB; one more row of 49152 would pass the
      // limit.
      EXPECT_EQ(header.biSizeImage, 49152u * 21845);
    } else {
      EXPECT_NE(log.SinceMark().find(c.reason), std::string::npos) << log.SinceMark();
    }
  }
}

TEST(JpegCodecTest, ProgressivePicturesDecodeWithinLibjpegsMemoryLimit) {
  LogCapture log;
  platform::BITMAPINFOHEADER header{};
  ASSERT_TRUE(ReadJpegHeader(kProgressiveJpeg.data(), kProgressiveJpeg.size(), &header));
  std::vector<std::uint8_t> pixels(header.biSizeImage);
  ASSERT_EQ(DecodeJpeg(kProgressiveJpeg.data(), kProgressiveJpeg.size(), header, pixels.data()), JpegDecode::kDecoded);
  EXPECT_PRED3(Near, DibPixel(header, pixels, 0, 0), (Rgb{0, 0, 128}), 12);

  // 8192 x 6144 pixels of three full-resolution components: libjpeg would hold 302 MB of coefficients.
  const auto large = PaddedTo(WithClaimedSize(kProgressiveJpeg, 8192, 6144), 65536);
  // The header passes both of its limits: the pixels take 150994944 bytes, under 1 GiB, and 49152
  // bytes of file would be enough for them. The memory limit therefore shows only in DecodeJpeg.
  ASSERT_TRUE(ReadJpegHeader(large.data(), large.size(), &header));
  // Left uninitialised, since filling 151 MB would be wasted on a decode that is expected to fail.
  const auto largePixels = std::make_unique_for_overwrite<std::uint8_t[]>(header.biSizeImage);
  // A progressive picture spreads its coefficients over several scans, so they are held for the
  // whole picture at two bytes each: 8192 x 6144 x 3 x 2 = 301989888, above the 268435456 of 256
  // MiB.
  EXPECT_EQ(DecodeJpeg(large.data(), large.size(), header, largePixels.get()), JpegDecode::kFailed);
  EXPECT_EQ(log.Count("on start decompress: the picture needs more than 256 MiB of working memory"), 1) << log.Text();
}

TEST(JpegCodecTest, MissingArgumentsFailWithoutALogEntry) {
  LogCapture log;
  const auto jpeg = SolidJpeg(8, 8, {1, 2, 3});
  platform::BITMAPINFOHEADER header{};
  EXPECT_FALSE(ReadJpegHeader(nullptr, jpeg.size(), &header));
  EXPECT_FALSE(ReadJpegHeader(jpeg.data(), 0, &header));
  EXPECT_FALSE(ReadJpegHeader(jpeg.data(), jpeg.size(), nullptr));
  // A valid header is needed here, so that the null pixel pointer is the only thing wrong with the
  // decode.
  ASSERT_TRUE(ReadJpegHeader(jpeg.data(), jpeg.size(), &header));
  EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), header, nullptr), JpegDecode::kFailed);
  EXPECT_EQ(log.Count("Error"), 0);
}

}  // namespace
}  // namespace camera::imaging_test
