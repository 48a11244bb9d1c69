// The view finder: JPEG frames on the view-finder thread until stopped; stopping waits for a frame in
// delivery; a release pauses the stream without ending it.

#include <future>

#include "ptp/codes.h"
#include "sdk_fixture.h"
#include "test_window.h"

namespace sdktest {
namespace {

struct FrameSink {
  std::mutex mutex;
  std::condition_variable arrived;
  int frames = 0;
  bool allJpeg = true;
  std::thread::id thread;
  std::function<void()> hook;

  static prResponse Callback(prHandle, prContext context, std::uint32_t size, void* data) {
    auto& self = *static_cast<FrameSink*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::function<void()> hook;
    {
      std::lock_guard lock(self.mutex);
      ++self.frames;
      self.allJpeg = self.allJpeg && size > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
      self.thread = std::this_thread::get_id();
      hook = self.hook;
    }
    self.arrived.notify_all();
    if (hook) hook();
    return 0;
  }

  bool WaitForFrames(int count) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, kSafety, [&] { return frames >= count; });
  }
  int Frames() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

class ViewFinderTest : public ConnectedCameraTest {
 protected:
  FrameSink sink_;
};

TEST_F(ViewFinderTest, DeliversJpegFramesUntilStopped) {
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prERR_NOT_STARTED);
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  EXPECT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prERR_BUSY);
  ASSERT_TRUE(sink_.WaitForFrames(3));
  EXPECT_TRUE(camera_->ViewFinderActive());
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prOK);
  const int afterStop = sink_.Frames();
  EXPECT_FALSE(camera_->ViewFinderActive());
  EXPECT_TRUE(sink_.allJpeg);
  EXPECT_NE(sink_.thread, std::this_thread::get_id());

  // Stopped means stopped: a transaction after the stop cannot race a late frame.
  std::vector<std::uint8_t> dataset;
  FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDeviceInfo(handle_, s, b); }, dataset);
  EXPECT_EQ(sink_.Frames(), afterStop);
}

TEST_F(ViewFinderTest, StoppingWaitsForAFrameInDeliveryWhileServingSentMessages) {
  OwnedWindow window;
  std::promise<void> entered;
  std::atomic<bool> returned{false};
  sink_.hook = [&, once = std::make_shared<std::once_flag>()] {
    std::call_once(*once, [&] {
      entered.set_value();
      platform::SendMessage(window.handle, 0x8002, 0, 0);
      returned = true;
    });
  };
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  entered.get_future().wait();
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prOK);
  EXPECT_TRUE(returned);
  EXPECT_EQ(window.window->handled, 1);
}

TEST_F(ViewFinderTest, StoppingFromInsideTheFrameCallbackThenRestarting) {
  std::promise<prResponse> stopped;
  sink_.hook = [&, once = std::make_shared<std::once_flag>()] {
    std::call_once(*once, [&] { stopped.set_value(PR_RC_TermViewFinder(handle_)); });
  };
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  auto result = stopped.get_future();
  ASSERT_EQ(result.wait_for(kSafety), std::future_status::ready);
  EXPECT_EQ(result.get(), prOK);

  sink_.hook = nullptr;
  const int before = sink_.Frames();
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  EXPECT_TRUE(sink_.WaitForFrames(before + 2));
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prOK);
}

// The view finder goes off for a release and comes on again only once the camera has taken the picture
// (announced it), as real cameras need; no frame is asked for meanwhile. Then frames go on.
TEST_F(SdkTest, ReleasePausesTheViewFinderUntilThePictureIsTaken) {
  vcam::CameraSpec spec;
  for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
  spec.releaseDelay = std::chrono::seconds(2);  // far longer than the look below
  const auto camera = testcams::Attach(spec);
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EventRecorder events;
  FrameSink sink;
  ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
  ASSERT_EQ(PR_RC_StartViewFinder(handle, &sink, FrameSink::Callback), prOK);
  ASSERT_TRUE(sink.WaitForFrames(1));
  const int onBefore = camera->OperationCount(ptp::op::CanonViewFinderOn);
  EXPECT_EQ(PR_RC_Release(handle), prOK);
  const int framesAsked = camera->OperationCount(ptp::op::CanonGetViewFinderImage);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(camera->ViewFinderActive());
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonViewFinderOn), onBefore);
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonGetViewFinderImage), framesAsked);

  EXPECT_FALSE(events.WaitFor(prEVENT_FULL_VIEW_RELEASED).empty());
  EXPECT_TRUE(sink.WaitForFrames(sink.Frames() + 2));
  EXPECT_TRUE(camera->ViewFinderActive());
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonViewFinderOff), 1);
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonViewFinderOn), onBefore + 1);
  EXPECT_EQ(PR_RC_TermViewFinder(handle), prOK);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
}

TEST_F(ViewFinderTest, ABurstOfOtherTransactionsGoesFirst) {
  // A frame request can take a whole frame interval; binding a page of controls must not wait one interval
  // per transaction. Count the frames asked for during a burst of 45 transactions (one per frame before).
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  ASSERT_TRUE(sink_.WaitForFrames(1));
  const int before = camera_->OperationCount(ptp::op::CanonGetViewFinderImage);
  for (int i = 0; i < 45; ++i) {
    std::uint32_t size = 0;
    ASSERT_TRUE(IsSizeAnswer(PR_GetDevicePropDesc(handle_, ptp::prop::WhiteBalance, &size, nullptr)));
  }
  EXPECT_LT(camera_->OperationCount(ptp::op::CanonGetViewFinderImage) - before, 10);
  const int frames = sink_.Frames();
  EXPECT_TRUE(sink_.WaitForFrames(frames + 2));  // and live view goes on afterwards
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prOK);
}

TEST_F(ViewFinderTest, DisconnectStopsARunningViewFinder) {
  ASSERT_EQ(PR_RC_StartViewFinder(handle_, &sink_, FrameSink::Callback), prOK);
  ASSERT_TRUE(sink_.WaitForFrames(1));
  EXPECT_EQ(PR_DisconnectCamera(handle_), prOK);
  const int frames = sink_.Frames();
  EXPECT_EQ(PR_ConnectCamera(handle_), prOK);
  EXPECT_EQ(sink_.Frames(), frames);
  EXPECT_EQ(PR_RC_TermViewFinder(handle_), prERR_NOT_STARTED);
}

}  // namespace
}  // namespace sdktest
