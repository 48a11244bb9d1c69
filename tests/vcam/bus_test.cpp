// The virtual bus as the SDK sees it, and the camera-side events.

#include <gtest/gtest.h>

#include <thread>

#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;

// Attaches virtual cameras, checks how the bus lists and opens them, then checks that what happens
// on the camera side reaches the host as events. The attached cameras are state shared by the
// whole program, so the fixture unplugs them after each test; one left behind would shift the
// entry counts and positions the next test expects. A link from Open belongs to the caller, and
// the camera stays busy until that link is closed or destroyed.
class VirtualBus : public ::testing::Test {
 protected:
  void TearDown() override { UnplugAll(); }
};

TEST_F(VirtualBus, ListsAttachedCamerasInAttachOrder) {
  CameraSpec spec;
  spec.model = u"Canon PowerShot with a model name longer than 31";
  spec.modelId = 0x3139;
  spec.serial = u"A640SERIAL";
  const auto first = Attach();
  const auto second = Attach(spec);
  const auto twin = Attach(spec);  // same serial: still a name of its own

  const auto entries = Bus().List();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].internalName, first->InternalName());
  EXPECT_EQ(entries[0].modelName, u"Canon PowerShot SX100 IS");
  EXPECT_EQ(entries[0].modelId, 0x315Eu);
  EXPECT_EQ(entries[1].internalName, u"virtual:powershot-A640SERIAL");
  EXPECT_EQ(entries[1].modelName, spec.model.substr(0, 31));
  EXPECT_EQ(entries[1].modelId, 0x3139u);
  EXPECT_EQ(entries[1].generation, 1);
  EXPECT_EQ(entries[1].portType, 2);
  EXPECT_NE(entries[2].internalName, entries[1].internalName);
  // This attaches a fourth camera, which stays on the bus although its pointer is dropped. That is
  // why three remain below after one unplug.
  EXPECT_NE(first->InternalName(), Attach()->InternalName());  // generated serials differ

  second->Unplug();
  second->Unplug();  // a second unplug does nothing
  const auto cameras = AttachedCameras();
  ASSERT_EQ(cameras.size(), 3u);
  EXPECT_EQ(cameras[0], first);
  EXPECT_EQ(cameras[1], twin);
}

TEST_F(VirtualBus, OneLinkAtATime) {
  const auto camera = Attach();
  sdkcore::OpenError error = sdkcore::OpenError::None;
  EXPECT_EQ(Bus().Open(u"virtual:powershot-nobody", error), nullptr);
  EXPECT_EQ(error, sdkcore::OpenError::NotFound);

  // error still holds NotFound here, so the check for None shows that a successful Open resets it.
  auto first = Bus().Open(camera->InternalName(), error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(error, sdkcore::OpenError::None);
  EXPECT_EQ(first->MaxPacketSize(), 512u);
  EXPECT_EQ(Bus().Open(camera->InternalName(), error), nullptr);
  EXPECT_EQ(error, sdkcore::OpenError::Busy);

  // Closing the link frees the camera; the new link starts without a session.
  {
    // The session takes over the link, so leaving this block ends both without an explicit Close.
    ptp::Session session(std::move(first));
    ASSERT_TRUE(session.Open().ok());
    EXPECT_TRUE(camera->SessionOpen());
  }
  auto second = Bus().Open(camera->InternalName(), error);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(camera->SessionOpen());
  // Close alone must free the camera: second still exists when the next Open runs.
  second->Close();
  EXPECT_NE(Bus().Open(camera->InternalName(), error), nullptr);
}

using CameraEvents = CameraTest;

TEST_F(CameraEvents, ShutdownAndBatteryEventsArriveOnTheInterruptEndpoint) {
  camera_->SendShutdown();
  camera_->SendBatteryStatus(3);
  const auto shutdown = NextEvent();
  ASSERT_TRUE(shutdown);
  EXPECT_EQ(shutdown->type, ptp::ContainerType::Event);
  EXPECT_EQ(shutdown->code, ptp::ev::Shutdown);
  EXPECT_TRUE(shutdown->params.empty());
  const auto battery = NextEvent();
  ASSERT_TRUE(battery);
  EXPECT_EQ(battery->code, ptp::ev::CanonBatteryStatus);
  EXPECT_EQ(battery->params, (std::vector<std::uint32_t>{0, 0, 3}));
}

TEST_F(CameraEvents, EventReaderRunsBesideTransactions) {
  StartReleaseControl();
  constexpr int kEvents = 50;
  int received = 0;
  // Stops at the first wait of five seconds without an event, so a lost event ends in a wrong
  // count and not in a hang.
  std::thread reader([&] {
    while (received < kEvents && NextEvent(5s)) ++received;
  });
  // The zoom values cycle through 0 to 9, inside the camera's range, and each change is followed
  // by a full transaction while the reader waits for events.
  for (int i = 0; i < kEvents; ++i) {
    ASSERT_TRUE(camera_->ChangeProperty(ptp::prop::ZoomPosition, i % 10));
    ASSERT_TRUE(DeviceInfo());
  }
  reader.join();
  EXPECT_EQ(received, kEvents);
}

}  // namespace
}  // namespace vcam::test
