// Released pictures: the event names the object, the transfer hands header, chunks and termination to the
// data callback on the calling thread, and a broken transfer never ends as a success.

#include <future>

#include "platform/message_loop.h"
#include "platform/test_windows.h"

#include "ptp/codes.h"
#include "sdk_fixture.h"
#include "test_window.h"

namespace sdktest {
namespace {

struct Progress {
  std::uint32_t message, percent, offset, length;
};

struct Receiver {
  std::vector<Progress> steps;
  std::vector<std::uint8_t> file;
  std::thread::id thread;
  prResponse answer = 0;  // what the callback returns
  std::function<void()> hook;

  static prResponse Callback(prHandle, prObjectHandle, prContext context, prProgress* progress) {
    auto& self = *static_cast<Receiver*>(context);
    self.thread = std::this_thread::get_id();
    self.steps.push_back({progress->message, progress->percent, progress->offset, progress->length});
    if (progress->message == prPROGRESS_DATA) {
      if (self.file.size() < progress->offset + progress->length) self.file.resize(progress->offset + progress->length);
      std::copy_n(progress->data, progress->length, self.file.begin() + progress->offset);
    }
    if (self.hook) self.hook();
    return self.answer;
  }
};

class ReleasedDataTest : public ConnectedCameraTest {
 protected:
  void SetUp() override {
    ConnectedCameraTest::SetUp();
    ASSERT_EQ(PR_SetEventCallBack(handle_, &events_, EventRecorder::Callback), prOK);
  }

  // Releases the shutter and returns the object the camera names in its event.
  prObjectHandle Shoot(std::vector<std::uint8_t> picture = {}) {
    if (!picture.empty()) camera_->SetNextPicture(std::move(picture));
    EXPECT_EQ(PR_RC_Release(handle_), prOK);
    const auto record = events_.WaitFor(prEVENT_FULL_VIEW_RELEASED);
    return record.empty() ? 0 : U32At(&record[12]);
  }

  prResponse Fetch(prObjectHandle object, std::uint32_t transferSize) {
    return PR_RC_GetReleasedData(handle_, object, prEVENT_FULL_VIEW_RELEASED, transferSize, &receiver_,
                                 Receiver::Callback);
  }

  static std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    bytes[0] = 0xFF;
    bytes[1] = 0xD8;
    return bytes;
  }

  EventRecorder events_;
  Receiver receiver_;
};

TEST_F(ReleasedDataTest, RenderedPictureArrivesWhole) {
  const std::uint16_t toComputer = 0x0002;
  ASSERT_EQ(PR_SetDevicePropValue(handle_, ptp::prop::CaptureTransferMode, 2, &toComputer), prOK);
  const prObjectHandle object = Shoot();
  ASSERT_NE(object, 0u);
  ASSERT_EQ(Fetch(object, 0x100000), prOK);
  EXPECT_EQ(receiver_.file, camera_->LastPicture());
  EXPECT_EQ(receiver_.thread, std::this_thread::get_id());
}

TEST_F(ReleasedDataTest, ChunksComeInOrderWithProgress) {
  const auto picture = Pattern(3 * 4096 + 100);
  const prObjectHandle object = Shoot(picture);
  ASSERT_NE(object, 0u);
  ASSERT_EQ(Fetch(object, 4096), prOK);
  EXPECT_EQ(receiver_.file, picture);

  const std::vector<std::uint32_t> expected = {prPROGRESS_HEADER, prPROGRESS_DATA, prPROGRESS_DATA,
                                               prPROGRESS_DATA,   prPROGRESS_DATA, prPROGRESS_TERMINATION};
  ASSERT_EQ(receiver_.steps.size(), expected.size());
  std::uint32_t offset = 0;
  std::uint32_t percent = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(receiver_.steps[i].message, expected[i]) << i;
    EXPECT_GE(receiver_.steps[i].percent, percent) << i;
    percent = receiver_.steps[i].percent;
    if (expected[i] != prPROGRESS_DATA) continue;
    EXPECT_EQ(receiver_.steps[i].offset, offset);
    offset += receiver_.steps[i].length;
  }
  EXPECT_EQ(offset, picture.size());
  EXPECT_EQ(percent, 100u);
}

TEST_F(ReleasedDataTest, ACallbackThatFailsEndsTheTransfer) {
  const prObjectHandle object = Shoot(Pattern(10000));
  receiver_.answer = 8;
  EXPECT_EQ(Fetch(object, 4096), prERR_CANCELLED);
  ASSERT_EQ(receiver_.steps.size(), 1u);  // only the header
}

TEST_F(ReleasedDataTest, BrokenTransfersAreNeverCompleted) {
  struct Case {
    const char* name;
    std::function<void(vcam::VirtualCamera&)> fault;
    prResponse expected;
  };
  const std::vector<Case> cases = {
      {"object info refused", [](auto& c) { c.InjectResponse(ptp::op::GetObjectInfo, ptp::rc::InvalidObjectHandle); },
       ptp::rc::InvalidObjectHandle},
      {"chunk refused", [](auto& c) { c.InjectResponse(ptp::op::CanonGetPartialObjectEx, ptp::rc::GeneralError); },
       ptp::rc::GeneralError},
  };
  for (const auto& c : cases) {
    receiver_ = {};
    const prObjectHandle object = Shoot(Pattern(10000));
    c.fault(*camera_);
    EXPECT_EQ(Fetch(object, 4096), c.expected) << c.name;
    for (const auto& step : receiver_.steps) EXPECT_NE(step.message, prPROGRESS_TERMINATION) << c.name;
  }
}

TEST_F(ReleasedDataTest, LinkCutMidTransferFailsWithoutHanging) {
  const prObjectHandle object = Shoot(Pattern(50000));
  camera_->CutLinkAfter(5000);
  EXPECT_EQ(Fetch(object, 0x100000), prERR_DEVICE_DISCONNECTED);
  for (const auto& step : receiver_.steps) EXPECT_NE(step.message, prPROGRESS_TERMINATION);
  EXPECT_FALSE(events_.WaitFor(prEVENT_SHUTDOWN).empty());
}

TEST_F(ReleasedDataTest, ArgumentsAreChecked) {
  EXPECT_EQ(PR_RC_GetReleasedData(handle_, 1, prEVENT_THUMBNAIL_RELEASED, 4096, &receiver_, Receiver::Callback),
            prERR_NOT_SUPPORTED);
  EXPECT_EQ(Fetch(1, 0), prERR_INVALID_PARAMETER);
  EXPECT_EQ(PR_RC_GetReleasedData(handle_, 1, prEVENT_FULL_VIEW_RELEASED, 4096, &receiver_, nullptr),
            prERR_INVALID_PARAMETER);
  EXPECT_EQ(Fetch(0x7777, 4096), ptp::rc::InvalidObjectHandle);
}

TEST_F(ReleasedDataTest, DestroyingTheCameraWaitsForATransferOnAWorker) {
  // The data callback runs on a worker and sends to this thread's window; destroying the camera from this
  // thread must serve that send and return only once the transfer is over: no callback of it runs any more.
  OwnedWindow window;
  const prObjectHandle object = Shoot(Pattern(40000));
  std::promise<void> entered;
  std::atomic<int> running{0};  // data callbacks in progress
  std::atomic<bool> transferReturned{false};
  receiver_.hook = [&, once = std::make_shared<std::once_flag>()] {
    ++running;
    std::call_once(*once, [&] { entered.set_value(); });
    platform::SendMessage(window.handle, 0x8002, 2, 0);
    --running;
  };
  std::thread worker([&] {
    Fetch(object, 4096);
    transferReturned = true;
  });
  entered.get_future().wait();
  EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
  EXPECT_EQ(running, 0);
  const std::size_t stepsAtDestroy = receiver_.steps.size();  // the transfer is over: no writer any more
  worker.join();
  EXPECT_TRUE(transferReturned);
  EXPECT_EQ(receiver_.steps.size(), stepsAtDestroy);
  for (const auto& step : receiver_.steps) EXPECT_NE(step.message, prPROGRESS_TERMINATION);
}

// A callback's message whose handler opens a nested loop (a modal box) in which the camera is destroyed:
// the callback waits for its message, beneath the teardown that waits for the callback. The teardown answers
// that message itself (0) and goes on; the events' and the transfer's callbacks each meet it.
TEST_F(ReleasedDataTest, DestroyingTheCameraBeneathACallbacksOwnMessageDoesNotWaitForIt) {
  constexpr UINT kAsk = 0x8003;
  for (const bool duringTransfer : {false, true}) {
    SCOPED_TRACE(duringTransfer ? "data callback" : "event callback");
    if (handle_ == 0) {
      handle_ = Connect(*camera_);
      ASSERT_NE(handle_, 0u);
      ASSERT_EQ(PR_InitiateReleaseControl(handle_), prOK);
      ASSERT_EQ(PR_SetEventCallBack(handle_, &events_, EventRecorder::Callback), prOK);
    }
    std::atomic<bool> destroyed{false};
    std::atomic<LRESULT> answer{-1};
    HWND window = platform::test::RegisterFunctionWindow([&](UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message != kAsk) return 0;
      EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
      destroyed = true;
      return 7;
    });
    auto ask = [&, once = std::make_shared<std::once_flag>()] {
      std::call_once(*once, [&] { answer = platform::SendMessage(window, kAsk, 0, 0); });
    };
    std::thread transfer;
    if (duringTransfer) {
      const prObjectHandle object = Shoot(Pattern(40000));
      receiver_ = {};
      receiver_.hook = ask;
      transfer = std::thread([&, object] { Fetch(object, 4096); });
    } else {
      events_.SetHook(ask);
      camera_->SendBatteryStatus(20);
    }
    EXPECT_TRUE(platform::PumpMessagesUntil([&] { return destroyed.load(); }, kSafety));
    if (transfer.joinable()) transfer.join();
    events_.SetHook({});
    EXPECT_EQ(answer.load(), 0);  // answered by the teardown, not by the handler's 7
    platform::UnregisterWindow(window);
    handle_ = 0;
  }
}

}  // namespace
}  // namespace sdktest
