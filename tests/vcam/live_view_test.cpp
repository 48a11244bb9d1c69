// Live-view frames: valid JPEGs of the configured size that show the camera's settings, paced to the
// frame rate.

#include <gtest/gtest.h>

#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;
namespace prop = ptp::prop;
using ptp::DataType;

class LiveView : public CameraTest {
 protected:
  void SetUp() override {
    CameraSpec spec;
    spec.frameWidth = 400;
    spec.frameHeight = 300;
    spec.framesPerSecond = 200;  // keeps the test quick; pacing has its own test
    OpenCamera(spec);
    StartReleaseControl();
    ASSERT_TRUE(Run(op::CanonViewFinderOn).ok());
  }

  Decoded Frame() {
    std::vector<std::uint8_t> jpeg;
    const ptp::Result result = RunIn(op::CanonGetViewFinderImage, {}, jpeg);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.params, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(jpeg.size())}));
    auto decoded = DecodeJpeg(jpeg);
    EXPECT_TRUE(decoded);
    return decoded.value_or(Decoded{});
  }
};

TEST_F(LiveView, FramesAreJpegsOfTheFrameSize) {
  EXPECT_TRUE(camera_->ViewFinderActive());
  const std::uint64_t before = camera_->FramesServed();
  for (int i = 0; i < 3; ++i) {
    const Decoded frame = Frame();
    EXPECT_EQ(frame.width, 400u);
    EXPECT_EQ(frame.height, 300u);
  }
  EXPECT_EQ(camera_->FramesServed(), before + 3);
}

TEST_F(LiveView, FramesShowZoomWhiteBalanceAndExposureCompensation) {
  // The scene moves with time, so each comparison is made against a frame with the same motion: the
  // same setting again gives a small difference, the changed setting a large one.
  struct Case {
    std::uint16_t code;
    DataType type;
    std::int64_t value;
  };
  const Case cases[] = {{prop::ZoomPosition, DataType::UInt16, 9},
                        {prop::WhiteBalance, DataType::UInt8, 3},
                        {prop::ExposureComp, DataType::UInt8, 0x08}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto original = camera_->PropertyValue(c.code).value();
    const Decoded before = Frame();
    ASSERT_TRUE(SetProperty(c.code, c.type, c.value).ok());
    const Decoded changed = Frame();
    ASSERT_TRUE(SetProperty(c.code, c.type, original).ok());
    const Decoded restored = Frame();
    const double settingEffect = MeanDifference(before, changed);
    const double motionOnly = MeanDifference(before, restored);
    EXPECT_GT(settingEffect, 4.0);
    EXPECT_GT(settingEffect, 2 * motionOnly);
  }
}

TEST_F(LiveView, NotReadyWhileTheViewFinderIsOff) {
  ASSERT_TRUE(Run(op::CanonViewFinderOff).ok());
  EXPECT_FALSE(camera_->ViewFinderActive());
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RunIn(op::CanonGetViewFinderImage, {}, data).code, rc::CanonNotReady);
  ASSERT_TRUE(Run(op::CanonViewFinderOn).ok());
  ASSERT_TRUE(Run(op::CanonTerminateReleaseControl).ok());
  EXPECT_FALSE(camera_->ViewFinderActive());
}

TEST_F(LiveView, FramesArePacedToTheFrameRate) {
  CameraSpec spec;
  spec.framesPerSecond = 25;
  OpenCamera(spec);
  StartReleaseControl();
  ASSERT_TRUE(Run(op::CanonViewFinderOn).ok());
  // Asked for as fast as possible, five frames span at least four frame intervals.
  std::vector<std::uint8_t> jpeg;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(RunIn(op::CanonGetViewFinderImage, {}, jpeg).ok());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4 * 40 - 1));
}

}  // namespace
}  // namespace vcam::test
