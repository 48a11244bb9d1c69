// Live view: the start and stop paths with their reports, frames decoded and painted fitted into the
// preview, the newest frame winning over frames that came while the worker was busy, the frame buffer's
// growth, frames of another size, and unreadable or broken frames. A scripted SDK delivers the frames
// here; live view from virtual cameras runs through CamCtrl in camctrl_imaging_test.cpp.

#include <gtest/gtest.h>

#include "common/result_codes.h"
#include "imaging/view_finder_impl.h"
#include "imaging_support.h"
#include "platform/message_loop.h"
#include "preview_window.h"
#include "virtual/virtual_camera.h"

namespace camera::imaging_test {
namespace {

constexpr prHandle kCamera = 7;
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// The SDK's view finder as a script: it records the registration, answers as told, and lets the test hand
// frames to the registered callback as the SDK's view-finder thread would.
struct ScriptedViewFinder {
  prResponse startAnswer = prOK;
  prResponse termAnswer = prOK;
  int starts = 0;
  int terms = 0;
  prContext context = nullptr;
  prViewFinderCallback callback = nullptr;

  ViewFinderSdk Sdk() {
    return {[this](prHandle camera, prContext c, prViewFinderCallback cb) {
              EXPECT_EQ(camera, kCamera);
              ++starts;
              if (startAnswer == prOK) {
                context = c;
                callback = cb;
              }
              return startAnswer;
            },
            [this](prHandle camera) {
              EXPECT_EQ(camera, kCamera);
              ++terms;
              return termAnswer;
            }};
  }
  prResponse Deliver(std::vector<std::uint8_t> frame) {
    return callback(kCamera, context, static_cast<std::uint32_t>(frame.size()), frame.data());
  }
};

class ViewFinderTest : public ::testing::Test {
 protected:
  bool WaitUntilEnded() {
    return platform::PumpMessagesUntil([&] { return !viewFinder_.Running(); }, kSafety);
  }

  LogCapture log_;
  LastError lastError_;
  ScriptedViewFinder sdk_;
  Registered<PreviewWindow> preview_{RECT{0, 0, 400, 300}};
  ViewFinderImpl viewFinder_{lastError_, sdk_.Sdk()};
};

TEST_F(ViewFinderTest, StartWithoutAWindowChangesNothing) {
  EXPECT_FALSE(viewFinder_.Start(nullptr, kCamera));
  EXPECT_EQ(log_.Count("Attempt to start preview with preview window handle == 0. Error code: 0x22"), 1);
  EXPECT_EQ(lastError_.Code(), camera_codes::kZeroHandle);
  EXPECT_EQ(sdk_.starts, 0);
  EXPECT_FALSE(viewFinder_.Running());
}

TEST_F(ViewFinderTest, AViewFinderTheSdkRefusesStartsNoWorker) {
  sdk_.startAnswer = 0x2019;
  EXPECT_FALSE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_EQ(log_.Count("Failed while set events processing callback function. Error code: 0x2019"), 1);
  EXPECT_EQ(log_.Count("Can not start view finder."), 1);
  EXPECT_FALSE(viewFinder_.Running());

  sdk_.startAnswer = prOK;  // the next start registers the callback again, without a warning
  EXPECT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_EQ(sdk_.starts, 2);
  EXPECT_EQ(log_.Count("Warning"), 0);
}

TEST_F(ViewFinderTest, ASecondStartWhileTheWorkerRunsFailsAndKeepsItRunning) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_FALSE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_EQ(log_.Count("Attempt to initiate view finder callback function when it already initiated. Error code: 0x25"),
            1);
  EXPECT_EQ(log_.Count("Can not start view finder."), 1);
  EXPECT_EQ(sdk_.starts, 1);
  EXPECT_TRUE(viewFinder_.Running());
  sdk_.Deliver(SolidJpeg(320, 240, kRed));
  EXPECT_TRUE(preview_.window->WaitForPaints(1));
}

TEST_F(ViewFinderTest, AStopBeforeAnyFrameEndsTheWorkerWithTheSdksAnswer) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_TRUE(viewFinder_.Stop());
  EXPECT_EQ(sdk_.terms, 1);
  EXPECT_FALSE(viewFinder_.Running());
  EXPECT_EQ(viewFinder_.ExitCode(), 1);  // woken by the stop, it found no frame
  EXPECT_EQ(log_.Count("Decoding"), 0);
  EXPECT_TRUE(preview_.window->Paints().empty());
}

TEST_F(ViewFinderTest, AStopWithoutAWorkerReturnsFalseAndCallsNothing) {
  EXPECT_FALSE(viewFinder_.Stop());
  EXPECT_EQ(sdk_.terms, 0);
  EXPECT_EQ(log_.Count("Error"), 0);
  EXPECT_EQ(log_.Count("Warning"), 0);
}

TEST_F(ViewFinderTest, AnSdkStopFailureStillStopsTheWorker) {
  sdk_.termAnswer = 0x2002;
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver(SolidJpeg(320, 240, kRed));
  ASSERT_TRUE(preview_.window->WaitForPaints(1));
  EXPECT_FALSE(viewFinder_.Stop());
  EXPECT_EQ(log_.Count("Failed while terminating view finder callback function Error code: 0x2002"), 1);
  EXPECT_FALSE(viewFinder_.Running());

  // The callback is still registered: the next start says so and only starts a worker.
  sdk_.termAnswer = prOK;
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_EQ(log_.Count("Attempt to initiate view finder callback function when it already initiated. Error code: 0x25"),
            1);
  EXPECT_EQ(sdk_.starts, 1);
  EXPECT_TRUE(viewFinder_.Stop());
}

TEST_F(ViewFinderTest, PaintsTheNewestFrameFittedAndQueuesNothing) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  PreviewWindow& window = *preview_.window;
  window.SetGate(false);
  sdk_.Deliver(SolidJpeg(320, 240, kRed));
  ASSERT_TRUE(window.WaitForDrawsEntered(1));  // the worker is inside the window, painting red
  // Three frames while it paints: copies only, one wake-up left pending.
  sdk_.Deliver(SolidJpeg(320, 240, kGreen));
  sdk_.Deliver(SolidJpeg(320, 240, kBlue));
  sdk_.Deliver(SolidJpeg(320, 240, kWhite));
  window.SetGate(true);
  ASSERT_TRUE(window.WaitForPaints(2));
  sdk_.Deliver(SolidJpeg(320, 240, kBlack));
  ASSERT_TRUE(window.WaitForPaints(3));

  const auto paints = window.Paints();
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_PRED3(Near, paints[0].centre, kRed, 6);
  EXPECT_PRED3(Near, paints[1].centre, kWhite, 6);  // green and blue were never painted
  EXPECT_PRED3(Near, paints[2].centre, kBlack, 6);
  for (const auto& paint : paints) {
    EXPECT_EQ(paint.header.biWidth, 320);
    EXPECT_EQ(paint.header.biHeight, 240);
    EXPECT_EQ(paint.dest, (RECT{0, 0, 400, 299}));
  }
}

TEST_F(ViewFinderTest, FramesOfAnotherSizeArePaintedAtTheirOwnSize) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  struct Case {
    std::uint32_t width, height;
    Rgb colour;
    RECT dest;
  };
  const Case cases[] = {
      {320, 240, kRed, {0, 0, 400, 299}},
      {160, 240, kGreen, {100, 0, 300, 300}},
      {640, 480, kBlue, {0, 0, 400, 299}},  // larger than the pixel buffer of the first frame
      {64, 48, kWhite, {0, 0, 400, 299}},
  };
  std::size_t painted = 0;
  for (const Case& c : cases) {
    sdk_.Deliver(SolidJpeg(c.width, c.height, c.colour));
    ASSERT_TRUE(preview_.window->WaitForPaints(++painted));
    const auto paints = preview_.window->Paints();
    ASSERT_EQ(paints.size(), painted);
    const auto& paint = paints[painted - 1];
    EXPECT_EQ(paint.header.biWidth, static_cast<std::int32_t>(c.width));
    EXPECT_EQ(paint.header.biHeight, static_cast<std::int32_t>(c.height));
    EXPECT_EQ(paint.header.biSizeImage, c.width * 3 * c.height);
    EXPECT_EQ(paint.dest, c.dest) << c.width << "x" << c.height;
    EXPECT_PRED3(Near, paint.centre, c.colour, 6);
  }
}

TEST_F(ViewFinderTest, AWindowThatShowsAHistogramGetsOneCountedOnASubsampleOfEachFrame) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver(GreyJpeg(320, 240, 128));
  ASSERT_TRUE(preview_.window->WaitForPaints(1));
  EXPECT_FALSE(preview_.window->Paints()[0].histogram);  // nobody asked: nothing counted

  preview_.window->SetWantsHistogram(true);
  sdk_.Deliver(GreyJpeg(320, 240, 128));
  ASSERT_TRUE(preview_.window->WaitForPaints(2));
  const auto histogram = preview_.window->Paints()[1].histogram;
  ASSERT_TRUE(histogram);
  // One grey level: every sample in one full bin; a pixel in four of every fourth row.
  EXPECT_EQ(histogram->samples, 80u * 60u);
  EXPECT_EQ(histogram->bins[128], histogram->samples);
}

TEST_F(ViewFinderTest, TheFrameBufferDoublesForAFrameOfAtLeastItsCapacity) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  const auto jpeg = SolidJpeg(32, 24, kGreen);
  const std::size_t n = jpeg.size();
  // A JPEG padded after its end marker still decodes: the frame's size is what the buffer sees.
  auto padded = [&](std::size_t size) {
    auto frame = jpeg;
    frame.resize(size, 0);
    return frame;
  };
  struct Case {
    std::size_t frameSize, capacity;
  };
  const Case cases[] = {
      {n, 2 * n},
      {2 * n - 1, 2 * n},  // below the capacity: kept
      {2 * n, 4 * n},      // exactly the capacity: grows
      {n, 4 * n},          // never shrinks
  };
  std::size_t painted = 0;
  for (const Case& c : cases) {
    sdk_.Deliver(padded(c.frameSize));
    EXPECT_EQ(viewFinder_.FrameCapacity(), c.capacity) << c.frameSize;
    ASSERT_TRUE(preview_.window->WaitForPaints(++painted)) << c.frameSize;
  }
}

TEST_F(ViewFinderTest, AnUnreadableFirstFrameEndsTheWorkerAndAStartBringsANewOne) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver({'n', 'o', 't', ' ', 'a', ' ', 'f', 'r', 'a', 'm', 'e'});
  ASSERT_TRUE(WaitUntilEnded());
  EXPECT_EQ(viewFinder_.ExitCode(), 1);
  EXPECT_EQ(log_.Count("Decoding jpg header failed"), 1);

  // Callback active, worker gone: a stop ends at its first step and leaves the SDK's view finder on.
  EXPECT_FALSE(viewFinder_.Stop());
  EXPECT_EQ(sdk_.terms, 0);

  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  EXPECT_EQ(log_.Count("Attempt to initiate view finder callback function when it already initiated. Error code: 0x25"),
            1);
  EXPECT_EQ(sdk_.starts, 1);
  sdk_.Deliver(SolidJpeg(320, 240, kBlue));
  ASSERT_TRUE(preview_.window->WaitForPaints(1));
  EXPECT_TRUE(viewFinder_.Stop());
  EXPECT_EQ(sdk_.terms, 1);
}

TEST_F(ViewFinderTest, ABrokenFrameIsLoggedOnceAndNotDecodedAgainUntilTheNextFrame) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver(SolidJpeg(320, 240, kRed));
  ASSERT_TRUE(preview_.window->WaitForPaints(1));
  const auto whole = vcam::RenderFrameJpeg(320, 240, 9);
  sdk_.Deliver({whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)});
  const std::string failure = "Decoding jpg header failed, for reading data on read scanlines";
  ASSERT_TRUE(platform::PumpMessagesUntil([&] { return log_.Count(failure) > 0; }, kSafety));
  sdk_.Deliver(SolidJpeg(320, 240, kGreen));
  ASSERT_TRUE(preview_.window->WaitForPaints(2));
  EXPECT_EQ(log_.Count(failure), 1);
  EXPECT_PRED3(Near, preview_.window->Paints().at(1).centre, kGreen, 6);
  EXPECT_TRUE(viewFinder_.Running());
}

// A camera's frame may claim any size: a 634-byte frame claiming 16384 x 21845 pixels, and frames beyond
// the live view limit of 4096 x 4096, are refused before any pixel buffer is made for them, first or later.
TEST_F(ViewFinderTest, FramesClaimingGiantPicturesAreRefusedWithoutTheirBuffer) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver(GiantClaimFrame());
  ASSERT_TRUE(WaitUntilEnded());
  EXPECT_EQ(log_.Count("16384 x 21845 pixels cannot be held by 634 bytes"), 1);
  EXPECT_EQ(viewFinder_.PixelCapacity(), 0u);

  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  sdk_.Deliver(SolidJpeg(320, 240, kRed));
  ASSERT_TRUE(preview_.window->WaitForPaints(1));
  const struct {
    std::vector<std::uint8_t> frame;
    const char* logged;
  } refused[] = {
      {GiantClaimFrame(), "16384 x 21845 pixels cannot be held by 634 bytes"},
      {WithClaimedSize(SolidJpeg(8, 8, kRed), 4097, 16),
       "4097 x 16 pixels is beyond the live view limit of 4096 x 4096"},
      {WithClaimedSize(SolidJpeg(8, 8, kRed), 16, 4097), "16 x 4097 pixels is beyond the live view limit"},
  };
  for (const auto& r : refused) {
    sdk_.Deliver(r.frame);
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return log_.Count(r.logged) > 0; }, kSafety)) << r.logged;
  }
  sdk_.Deliver(SolidJpeg(320, 240, kGreen));
  ASSERT_TRUE(preview_.window->WaitForPaints(2));
  EXPECT_PRED3(Near, preview_.window->Paints().at(1).centre, kGreen, 6);
  EXPECT_EQ(viewFinder_.PixelCapacity(), 960u * 240);
  EXPECT_EQ(preview_.window->Paints().size(), 2u);
}

TEST_F(ViewFinderTest, FramesWithoutDataOrContextAreRefused) {
  ASSERT_TRUE(viewFinder_.Start(preview_.handle, kCamera));
  std::uint8_t byte = 0xFF;
  EXPECT_EQ(ViewFinderImpl::FrameCallback(kCamera, nullptr, 1, &byte), camera_codes::kMissingPointer);
  EXPECT_EQ(ViewFinderImpl::FrameCallback(kCamera, &viewFinder_, 1, nullptr), camera_codes::kMissingPointer);
  EXPECT_EQ(viewFinder_.FrameCapacity(), 0u);
}

TEST_F(ViewFinderTest, DestroyingARunningViewFinderEndsTheSdksViewFinderFirst) {
  ScriptedViewFinder sdk;
  {
    ViewFinderImpl viewFinder(lastError_, sdk.Sdk());
    ASSERT_TRUE(viewFinder.Start(preview_.handle, kCamera));
    sdk.Deliver(SolidJpeg(320, 240, kRed));
    ASSERT_TRUE(preview_.window->WaitForPaints(1));
  }
  EXPECT_EQ(sdk.terms, 1);
}

}  // namespace
}  // namespace camera::imaging_test
