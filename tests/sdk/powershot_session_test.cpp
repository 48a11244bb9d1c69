// The session as real PowerShots need it run: busy answers waited out, release control found already on
// after a host that ended without leaving it, events taken from the camera's check-event queue.

#include <functional>

#include "core/sdk_settings.h"
#include "ptp/codes.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using namespace std::chrono_literals;

class PowerShotSessionTest : public ConnectedCameraTest {
 protected:
  void TearDown() override {
    sdkcore::SetBusyRetryBudget(5000ms);
    ConnectedCameraTest::TearDown();
  }
};

// A camera still storing a picture or moving its lens answers "device busy": a release and the property
// calls ask again a moment later and succeed once it is free. With no time left to wait, the busy answer
// is the caller's.
TEST_F(PowerShotSessionTest, BusyAnswersAreAskedAgainWithinTheBudget) {
  const std::uint16_t white = 2;
  std::uint32_t size = 0;
  const struct {
    const char* name;
    std::uint16_t operation;
    std::function<prResponse()> call;
  } cases[] = {
      {"release", ptp::op::CanonRelease, [&] { return PR_RC_Release(handle_); }},
      {"property write", ptp::op::SetDevicePropValue,
       [&] { return PR_SetDevicePropValue(handle_, ptp::prop::WhiteBalance, 1, &white); }},
      {"property description", ptp::op::GetDevicePropDesc,
       [&] { return PR_GetDevicePropDesc(handle_, ptp::prop::WhiteBalance, &size, nullptr); }},
      {"property value", ptp::op::GetDevicePropValue,
       [&] { return PR_GetDevicePropValue(handle_, ptp::prop::WhiteBalance, &size, nullptr); }},
  };
  for (const bool budget : {true, false}) {
    sdkcore::SetBusyRetryBudget(budget ? 5000ms : 0ms);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (budget ? "" : ", no time to wait"));
      camera_->InjectResponse(c.operation, ptp::rc::DeviceBusy);
      const int before = camera_->OperationCount(c.operation);
      const prResponse answer = c.call();
      if (budget) {
        EXPECT_TRUE(answer == prOK || answer == prSIZE_QUERY_ANSWER) << std::hex << answer;
        EXPECT_EQ(camera_->OperationCount(c.operation) - before, 2);
      } else {
        EXPECT_EQ(answer, ptp::rc::DeviceBusy);
        EXPECT_EQ(camera_->OperationCount(c.operation) - before, 1);
      }
    }
  }
}

// A camera left in release-control mode by a host that ended without leaving it answers 0xA009 to the
// next 0x9008: that is the mode asked for, and the properties it lists then are learnt as after a start.
TEST_F(PowerShotSessionTest, ReleaseControlFoundAlreadyOnIsTakenOver) {
  camera_->InjectResponse(ptp::op::CanonInitiateReleaseControl, ptp::rc::CanonAlreadyInReleaseControl);
  const int infos = camera_->OperationCount(ptp::op::GetDeviceInfo);
  EXPECT_EQ(PR_InitiateReleaseControl(handle_), prOK);
  EXPECT_GT(camera_->OperationCount(ptp::op::GetDeviceInfo), infos);
  std::uint32_t size = 0;
  EXPECT_EQ(PR_GetDevicePropDesc(handle_, ptp::prop::ZoomPosition, &size, nullptr), prSIZE_QUERY_ANSWER);
}

// Release control entered as real cameras need it: the event routing set to send events everywhere before
// the mode change and to the check-event queue alone after it; from then on every event comes from that
// queue, each once.
TEST_F(PowerShotSessionTest, EventsComeFromTheCheckEventQueueOnceReleaseControlIsOn) {
  EXPECT_EQ(camera_->PropertyValue(ptp::prop::EventRouting), 7);
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle_, &events, EventRecorder::Callback), prOK);
  const int polls = camera_->OperationCount(ptp::op::CanonCheckEvent);
  camera_->SendBatteryStatus(15);
  ASSERT_TRUE(camera_->ChangeProperty(ptp::prop::WhiteBalance, 2));
  EXPECT_FALSE(events.WaitFor(prEVENT_CHANGE_BATTERY_STATUS).empty());
  EXPECT_FALSE(events.WaitFor(prEVENT_RC_PROP_CHANGED).empty());
  EXPECT_GT(camera_->OperationCount(ptp::op::CanonCheckEvent), polls);
  // A few more polls later, still one of each.
  const int seen = camera_->OperationCount(ptp::op::CanonCheckEvent);
  const auto deadline = std::chrono::steady_clock::now() + kSafety;
  while (camera_->OperationCount(ptp::op::CanonCheckEvent) < seen + 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(events.Count(prEVENT_CHANGE_BATTERY_STATUS), 1);
  EXPECT_EQ(events.Count(prEVENT_RC_PROP_CHANGED), 1);
}

// The routing this session set is given back when it ends: the next host finds the camera as this one did.
TEST_F(SdkTest, TheEventRoutingFoundIsGivenBackAtTheEnd) {
  const auto camera = AttachSmall();
  const auto found = camera->PropertyValue(ptp::prop::EventRouting);
  ASSERT_TRUE(found);
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EXPECT_EQ(camera->PropertyValue(ptp::prop::EventRouting), 7);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
  EXPECT_EQ(camera->PropertyValue(ptp::prop::EventRouting), found);
}

// A camera that goes away while its events are polled is reported gone once.
TEST_F(PowerShotSessionTest, AnUnplugWhileEventsArePolledIsOneShutdown) {
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle_, &events, EventRecorder::Callback), prOK);
  camera_->Unplug();
  EXPECT_FALSE(events.WaitFor(prEVENT_SHUTDOWN).empty());
  EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
  EXPECT_EQ(events.Count(prEVENT_SHUTDOWN), 1);
}

}  // namespace
}  // namespace sdktest
