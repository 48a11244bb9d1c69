// The rendered scene shows the settings and moves with time; the encoder makes valid JPEGs.

#include <gtest/gtest.h>

#include "vcam/vcam_support.h"
#include "virtual/camera_state.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"

namespace vcam {
namespace {

// Wraps raw renderings as decoded pictures, so that they are measured the same way as JPEGs read
// back.
double MeanDifference(const RgbImage& a, const RgbImage& b) {
  test::Decoded da{a.width, a.height, a.pixels}, db{b.width, b.height, b.pixels};
  return test::MeanDifference(da, db);
}

// The tests below rest on this: a difference between two renderings can then only come from the
// argument that was changed.
TEST(SceneRenderer, SameInputsGiveTheSamePicture) {
  const SceneSettings settings{3, 9, 2, 0x10, 0};
  EXPECT_EQ(RenderScene(160, 120, 7, settings).pixels, RenderScene(160, 120, 7, settings).pixels);
}

TEST(SceneRenderer, EachSettingVisiblyChangesThePicture) {
  const SceneSettings base;
  const RgbImage reference = RenderScene(160, 120, 5, base);
  struct Case {
    const char* what;
    SceneSettings settings;
    std::uint64_t frame;
  };
  // Each row departs from the reference in one thing, the frame number or a single setting. The
  // rows spell out 0, 9, 0, 0x18, 0 for the rest, so they must keep matching the defaults of
  // SceneSettings; otherwise a row would pass on a difference it doesn't name.
  const Case cases[] = {
      {"time", base, 12},
      {"zoom", {9, 9, 0, 0x18, 0}, 5},
      {"white balance", {0, 9, 3, 0x18, 0}, 5},
      {"exposure compensation", {0, 9, 0, 0x08, 0}, 5},
      {"photo effect", {0, 9, 0, 0x18, 5}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(MeanDifference(reference, RenderScene(160, 120, c.frame, c.settings)), 2.0);
  }
}

TEST(SceneRenderer, SettingsChangeThePictureTheWayTheyShould) {
  // Renders frame 0 for all settings, so that motion adds nothing to the channel means compared
  // below.
  const auto mean = [](const SceneSettings& s) {
    const RgbImage image = RenderScene(160, 120, 0, s);
    return test::ChannelMeans(test::Decoded{image.width, image.height, image.pixels});
  };
  const auto neutral = mean({});
  // The codes run against the brightness, eight steps to one EV around 0x18: 0x18 - 16 = 0x08 is
  // +2 EV, 0x18 + 16 = 0x28 is -2 EV.
  const auto brighter = mean({0, 9, 0, 0x08, 0});  // +2 EV
  const auto darker = mean({0, 9, 0, 0x28, 0});    // -2 EV
  const auto tungsten = mean({0, 9, 3, 0x18, 0});
  for (int c = 0; c < 3; ++c) {
    EXPECT_GT(brighter[c], neutral[c] + 10);
    EXPECT_LT(darker[c], neutral[c] - 10);
  }
  // Compares blue minus red instead of blue alone, so a change that lifts all channels equally
  // doesn't count as a tint.
  EXPECT_GT(tungsten[2] - tungsten[0], neutral[2] - neutral[0] + 10);  // the tungsten preset turns it blue
}

TEST(SceneRenderer, EveryWhiteBalanceValueHasItsOwnTint) {
  const std::uint8_t values[] = {0, 1, 2, 3, 4, 7, 6, 9};
  std::vector<RgbImage> images;
  for (std::uint8_t wb : values) images.push_back(RenderScene(64, 48, 0, {0, 9, wb, 0x18, 0}));
  // Compares each pair once, 28 for the eight values; j starts past i, so no image meets itself.
  for (std::size_t i = 0; i < images.size(); ++i)
    for (std::size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i].pixels, images[j].pixels) << i << " " << j;
}

TEST(SceneRenderer, ZoomBarGrowsWithTheZoomPosition) {
  // The bar's filled part along the bottom: count the bar's yellow pixels on its middle row.
  const auto filled = [](std::uint16_t zoom) {
    const RgbImage image = RenderScene(400, 300, 0, {zoom, 9, 0, 0x18, 0});
    // Repeats the bar's geometry for this size: margin and height are both 10, so the middle row
    // is 300 - 10 - 5 = 285. If the renderer moves its bar, this has to follow.
    const std::uint32_t margin = 400 / 40, barHeight = 300 / 30;
    const std::uint32_t row = 300 - margin - barHeight / 2;
    int count = 0;
    for (std::uint32_t x = 0; x < 400; ++x) {
      const std::uint8_t* p = &image.pixels[(row * 400 + x) * 3];
      // An exact colour match works because the pixels come straight from the renderer, without
      // JPEG loss.
      count += p[0] == 255 && p[1] == 210 && p[2] == 40;
    }
    return count;
  };
  // Also shows that nothing else in this row has the bar's yellow, which would spoil the counts
  // below.
  EXPECT_EQ(filled(0), 0);
  // Position 4 of 9 fills 4/9 of the bar, and 4/9 * 9/8 is one half, so both sides stand for half
  // a bar. The tolerance of 4 pixels leaves room for rounding.
  EXPECT_NEAR(filled(9) / 2.0, filled(4) * 9 / 8.0, 4.0);
  EXPECT_GT(filled(9), 350);
}

// A camera of standard capture shows its standard settings: white balance (0x5005), exposure bias
// (0x5010, in 0.001 EV) and zoom through digital zoom (0x5016) or, without it, the focal length (0x5008).
TEST(SceneSettings, StandardPropertiesDriveTheScene) {
  constexpr std::string_view kHead =
      "model T\nmanufacturer T\ndevice-version 1\nusb-product 1\noperations 0x1001 0x100e\n";
  // The lengths are listed out of order, 10500 before 3500, so the expected zoom only comes out if
  // it follows a length's size and not its place in the list.
  constexpr std::string_view kFocalLength = "prop 0x5008 0x6 rw enum 3500 3500 10500 3500 7000\n";
  std::string error;
  const auto all = ParseCameraModel(std::string(kHead) + "properties 0x5005 0x5010 0x5016 0x5008\n" +
                                        "prop 0x5005 0x4 rw enum 2 2 2 4 5 6 7 1\n"
                                        "prop 0x5010 0x3 rw range 0 0 -3000 3000 100\n"
                                        "prop 0x5016 0x2 rw range 10 10 10 40 1\n" +
                                        std::string(kFocalLength),
                                    error);
  // Without 0x5016 in the model, the focal length is all the zoom can come from.
  const auto focalOnly =
      ParseCameraModel(std::string(kHead) + "properties 0x5008\n" + std::string(kFocalLength), error);
  ASSERT_TRUE(all && focalOnly) << error;
  struct Case {
    std::int64_t value;
    std::uint16_t code;
    ptp::DataType type;
    int whiteBalance, exposureComp, zoomPerMille;
  };
  // clang-format off
  const Case cases[] = {
      {2, 0x5005, ptp::DataType::UInt16, 0, 0x18, 0},      // automatic, as it starts
      {6, 0x5005, ptp::DataType::UInt16, 3, 0x18, 0},      // tungsten
      {5, 0x5005, ptp::DataType::UInt16, 4, 0x18, 0},      // fluorescent
      {2000, 0x5010, ptp::DataType::Int16, 0, 0x08, 0},    // +2 EV
      {-1000, 0x5010, ptp::DataType::Int16, 0, 0x20, 0},   // -1 EV
      {-300, 0x5010, ptp::DataType::Int16, 0, 0x1A, 0},    // -0.3 EV, to the nearest eighth
      {40, 0x5016, ptp::DataType::UInt8, 0, 0x18, 1000},   // 4x, the top of its range
      {25, 0x5016, ptp::DataType::UInt8, 0, 0x18, 500},
      {10500, 0x5008, ptp::DataType::UInt32, 0, 0x18, 0},  // the focal length gives way to digital zoom
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A fresh state for each case keeps the value set by one from showing in the next.
    CameraState state(std::make_shared<const CameraModel>(*all), 0);
    ASSERT_EQ(state.properties.Set(c.code, ptp::MakeValue(c.type, c.value).bytes), ptp::rc::OK);
    const SceneSettings scene = state.Scene(0);
    EXPECT_EQ(scene.whiteBalance, c.whiteBalance);
    // Thousandths of an EV become eighths counted down from 0x18: -300 is 2.4 eighths below zero,
    // rounded to 2, which gives 0x18 + 2 = 0x1A.
    EXPECT_EQ(scene.exposureComp, c.exposureComp);
    // Compares the share of the zoom range, whatever steps the scene counts in: 25 within 10 to 40
    // is 15/30, or 500. The lower bound of 1 avoids a division by zero where the scene reports no
    // zoom range.
    EXPECT_EQ(scene.zoom * 1000 / std::max<int>(scene.zoomMax, 1), c.zoomPerMille);
  }
  // The share is measured from the shortest length, not from zero: (7000 - 3500) / (10500 - 3500)
  // is one half, or 500.
  for (const auto& [focalLength, perMille] : {std::pair{3500, 0}, {7000, 500}, {10500, 1000}}) {
    CameraState state(std::make_shared<const CameraModel>(*focalOnly), 0);
    ASSERT_EQ(state.properties.Set(0x5008, ptp::MakeValue(ptp::DataType::UInt32, focalLength).bytes), ptp::rc::OK);
    const SceneSettings scene = state.Scene(0);
    EXPECT_EQ(scene.zoom * 1000 / scene.zoomMax, perMille) << focalLength;
  }
}

TEST(SceneRenderer, DegenerateSizesAreHandled) {
  EXPECT_TRUE(RenderScene(0, 10, 0, {}).pixels.empty());
  EXPECT_EQ(RenderScene(1, 1, 0, {}).pixels.size(), 3u);
  // 3 x 2 pixels of three bytes are 18. A zoomMax of 0 leaves the zoom bar without a range to
  // divide by, and the picture must still come out whole.
  EXPECT_EQ(RenderScene(3, 2, 0, {0, 0, 0, 0x18, 0}).pixels.size(), 18u);  // zoomMax 0
}

TEST(JpegEncoder, EncodesADecodableJpegOfTheSize) {
  const RgbImage image = RenderScene(320, 240, 0, {});
  const auto jpeg = EncodeJpeg(image, 80);
  ASSERT_TRUE(jpeg);
  const auto decoded = test::DecodeJpeg(*jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 320u);
  EXPECT_EQ(decoded->height, 240u);
  // JPEG is lossy, so the pixels are held to a small mean difference instead of equality.
  EXPECT_LT(test::MeanDifference(*decoded, test::Decoded{image.width, image.height, image.pixels}), 4.0);
}

TEST(JpegEncoder, HigherQualityMeansMoreBytes) {
  const RgbImage image = RenderScene(320, 240, 0, {});
  // Both sizes come from the same image, so only the quality can set them apart.
  EXPECT_LT(EncodeJpeg(image, 60)->size(), EncodeJpeg(image, 95)->size());
}

TEST(JpegEncoder, RefusesImagesItCannotEncode) {
  EXPECT_FALSE(EncodeJpeg(RgbImage{}, 80));
  // 10 x 10 pixels need 300 bytes, and only 10 are there.
  EXPECT_FALSE(EncodeJpeg(RgbImage{10, 10, std::vector<std::uint8_t>(10)}, 80));  // pixels missing
  // Past libjpeg's dimension limit: libjpeg reports an error, which must end only this call.
  RgbImage huge{70000, 1, std::vector<std::uint8_t>(70000 * 3)};
  // The buffer holds all 210000 bytes the size calls for, so it's the width that gets this image
  // refused, not missing pixels.
  EXPECT_FALSE(EncodeJpeg(huge, 80));
  // A good image straight after the failure shows that the error left nothing behind that would
  // stop later calls.
  EXPECT_TRUE(EncodeJpeg(RenderScene(8, 8, 0, {}), 80));
}

TEST(RenderFrameJpeg, GivesAValidFrame) {
  // Width and height differ, so swapping them would show in the checks below.
  const auto jpeg = RenderFrameJpeg(640, 480, 3);
  const auto decoded = test::DecodeJpeg(jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 640u);
  EXPECT_EQ(decoded->height, 480u);
}

}  // namespace
}  // namespace vcam
