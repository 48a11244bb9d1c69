// Camera events: delivered on the camera's event thread as 24-byte records; clearing waits for a callback
// in progress; a lost link is reported once as a shutdown.

#include <algorithm>
#include <future>
#include <thread>

#include "platform/window.h"
#include "ptp/codes.h"
#include "sdk_fixture.h"
#include "test_window.h"

namespace sdktest {
namespace {

class EventsTest : public ConnectedCameraTest {
 protected:
  void SetUp() override {
    ConnectedCameraTest::SetUp();
    ASSERT_EQ(PR_SetEventCallBack(handle_, &events_, EventRecorder::Callback), prOK);
  }

  EventRecorder events_;
};

TEST_F(EventsTest, RecordsCarryCodeAndParametersOnTheEventThread) {
  camera_->SendBatteryStatus(15);
  const auto battery = events_.WaitFor(prEVENT_CHANGE_BATTERY_STATUS);
  ASSERT_EQ(battery.size(), prEVENT_RECORD_SIZE);
  EXPECT_EQ(U16At(&battery[4]), 4);  // an event container
  EXPECT_EQ(U32At(&battery[20]), 15u);

  ASSERT_TRUE(camera_->ChangeProperty(ptp::prop::WhiteBalance, 1));
  const auto changed = events_.WaitFor(prEVENT_RC_PROP_CHANGED);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(U32At(&changed[12]), ptp::prop::WhiteBalance);

  for (const auto thread : events_.Threads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(EventsTest, ShutdownAndUnplugAreEachReportedOnce) {
  camera_->SendShutdown();
  EXPECT_FALSE(events_.WaitFor(prEVENT_SHUTDOWN).empty());
  camera_->Unplug();  // the link goes down after a camera-sent shutdown: no second record
  std::uint32_t size = 0;
  EXPECT_EQ(PR_GetDevicePropDesc(handle_, ptp::prop::ZoomPosition, &size, nullptr), prERR_DEVICE_DISCONNECTED);
  EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
  EXPECT_EQ(events_.Count(prEVENT_SHUTDOWN), 1);
}

TEST_F(EventsTest, UnplugIsReportedAsShutdown) {
  camera_->Unplug();
  EXPECT_FALSE(events_.WaitFor(prEVENT_SHUTDOWN).empty());
  EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
  EXPECT_EQ(events_.Count(prEVENT_SHUTDOWN), 1);
}

TEST_F(EventsTest, ClearingWaitsForTheCallbackInProgressWhileServingSentMessages) {
  OwnedWindow window;  // owned by this thread, which will be the one clearing
  std::promise<void> entered;
  std::atomic<bool> returned{false};
  events_.SetHook([&, once = std::make_shared<std::once_flag>()] {
    std::call_once(*once, [&] {
      entered.set_value();
      // Blocks until this test's thread serves the message: only a serving wait lets it through.
      platform::SendMessage(window.handle, 0x8001, 0, 0);
      returned = true;
    });
  });
  camera_->SendBatteryStatus(20);
  entered.get_future().wait();
  EXPECT_EQ(PR_ClearEventCallBack(handle_), prOK);
  EXPECT_TRUE(returned);  // Clear came back only after the callback had returned
  EXPECT_EQ(window.window->handled, 1);

  camera_->SendBatteryStatus(30);
  EXPECT_EQ(PR_ClearEventCallBack(handle_), prERR_NOT_STARTED);
}

TEST_F(EventsTest, ClearingFromInsideTheCallbackDoesNotWaitForItself) {
  std::promise<prResponse> cleared;
  events_.SetHook([&, once = std::make_shared<std::once_flag>()] {
    std::call_once(*once, [&] { cleared.set_value(PR_ClearEventCallBack(handle_)); });
  });
  camera_->SendBatteryStatus(40);
  auto result = cleared.get_future();
  ASSERT_EQ(result.wait_for(kSafety), std::future_status::ready);
  EXPECT_EQ(result.get(), prOK);
}

TEST_F(SdkTest, AReleasedPictureIsAnnouncedOnceHoweverTheCameraSaysIt) {
  // 0xC008 as in the SDK's table, 0xC009 "request object transfer", or both for the same picture.
  for (const std::vector<std::uint16_t>& announced : {std::vector<std::uint16_t>{0xC008}, {0xC009}, {0xC009, 0xC008}}) {
    vcam::CameraSpec spec;
    spec.releasedEvents = announced;
    const auto camera = AttachSmall(spec);
    const prHandle handle = Connect(*camera);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
    EventRecorder events;
    ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
    // The camera also announces its mode change and each CaptureComplete: wait for the pictures themselves.
    for (int picture = 0; picture < 2; ++picture) {
      ASSERT_EQ(PR_RC_Release(handle), prOK);
      ASSERT_TRUE(events.WaitUntil([&](const auto& records) {
        return std::count_if(records.begin(), records.end(), [](const auto& r) {
                 return U16At(r.data() + 6) == prEVENT_FULL_VIEW_RELEASED;
               }) >= picture + 1;
      }));
    }
    camera->SendBatteryStatus(1);  // events arrive in order: after this one, nothing of the pictures is pending
    events.WaitFor(prEVENT_CHANGE_BATTERY_STATUS);
    EXPECT_EQ(events.Count(prEVENT_FULL_VIEW_RELEASED), 2) << std::hex << announced.front();
    EXPECT_EQ(events.Count(prEVENT_THUMBNAIL_RELEASED), 0);
    EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
    camera->Unplug();
  }
}

// An idle camera switches itself off unless the host talks to it. With release control on, the polls of its
// event queue are that traffic; before, the keep-alive operation goes to a camera that lists it (the S60),
// and one that does not (the SX100 IS) gets a cheap read instead, never the operation it lacks.
TEST_F(SdkTest, AnIdleCameraIsKeptOn) {
  sdkcore::SetKeepAliveInterval(std::chrono::milliseconds(100));
  const auto models = vcam::ModelSpecs();
  const struct {
    const char* name;
    vcam::CameraSpec model;
    bool releaseControl;
    std::uint16_t traffic;
  } cases[] = {
      {"SX100 IS, release control on", models[0], true, ptp::op::CanonCheckEvent},
      {"S60, before release control", models[5], false, ptp::op::CanonKeepDeviceOn},
      {"SX100 IS, before release control", models[0], false, ptp::op::GetDevicePropValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto camera = AttachSmall(c.model);
    const prHandle handle = Connect(*camera);
    ASSERT_NE(handle, 0u);
    if (c.releaseControl) {
      ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
    }
    const int before = camera->OperationCount(c.traffic);
    const auto deadline = std::chrono::steady_clock::now() + kSafety;
    while (camera->OperationCount(c.traffic) - before < 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(camera->OperationCount(c.traffic) - before, 2);
    if (!camera->Spec().modelData->Lists(ptp::op::CanonKeepDeviceOn)) {
      EXPECT_EQ(camera->OperationCount(ptp::op::CanonKeepDeviceOn), 0);
    }
    EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
  }
  sdkcore::SetKeepAliveInterval(std::chrono::seconds(15));
}

}  // namespace
}  // namespace sdktest
