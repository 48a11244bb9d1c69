// A camera that goes away or stops answering: calls fail with an error code, never hang.

#include <future>

#include "ptp/codes.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using FaultsTest = SdkTest;

TEST_F(FaultsTest, UnplugDuringACallFailsTheCall) {
  const auto camera = AttachSmall();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  camera->SetDelay(ptp::op::GetDevicePropDesc, std::chrono::seconds(30));
  auto call = std::async(std::launch::async, [&] {
    std::uint32_t size = 0;
    return PR_GetDevicePropDesc(handle, ptp::prop::ZoomPosition, &size, nullptr);
  });
  // Wait until the camera holds the request, then pull the plug.
  while (camera->OperationCount(ptp::op::GetDevicePropDesc) == 0) std::this_thread::yield();
  camera->Unplug();
  ASSERT_EQ(call.wait_for(kSafety), std::future_status::ready);
  EXPECT_EQ(call.get(), prERR_DEVICE_DISCONNECTED);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
}

TEST_F(FaultsTest, ACameraThatDoesNotAnswerTimesOut) {
  sdkcore::SetSessionTimeouts({std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
  const auto camera = AttachSmall();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  camera->SetDelay(ptp::op::CanonDoAeAfAwb, std::chrono::seconds(2));
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAF), prERR_TIMEOUT);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
}

TEST_F(FaultsTest, TwoCamerasWorkSideBySide) {
  const auto first = AttachSmall();
  const auto second = AttachSmall();
  const prHandle a = Connect(*first);
  const prHandle b = Connect(*second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  ASSERT_EQ(PR_InitiateReleaseControl(a), prOK);
  ASSERT_EQ(PR_InitiateReleaseControl(b), prOK);
  const std::uint16_t zoomA = 2, zoomB = 7;
  EXPECT_EQ(PR_SetDevicePropValue(a, ptp::prop::ZoomPosition, 2, &zoomA), prOK);
  EXPECT_EQ(PR_SetDevicePropValue(b, ptp::prop::ZoomPosition, 2, &zoomB), prOK);
  EXPECT_EQ(first->PropertyValue(ptp::prop::ZoomPosition), 2);
  EXPECT_EQ(second->PropertyValue(ptp::prop::ZoomPosition), 7);

  // A second object for a camera whose link is taken cannot connect.
  const auto table = TableOf(*first);
  prHandle again = 0;
  ASSERT_EQ(PR_CreateCameraObject(&table, &again), prOK);
  EXPECT_EQ(PR_ConnectCamera(again), prERR_BUSY);
}

}  // namespace
}  // namespace sdktest
