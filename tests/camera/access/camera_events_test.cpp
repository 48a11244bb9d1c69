// Camera events through a connected CamCtrl: the battery event posts one message to the connect window,
// the shutdown event drops the camera handle, and without a window every event is dropped.

#include <cstddef>
#include <cstring>

#include "access/camera_connection.h"
#include "connection_fixture.h"
#include "platform/message_loop.h"
#include "platform/messages.h"
#include "ptp/codes.h"

namespace camera::accesstest {
namespace {

using Lines = std::vector<std::string>;
using platform::WM_BATTERY_STATUS;

// Serves the test thread's messages until `ready` holds.
bool PumpUntil(const std::function<bool()>& ready) { return platform::PumpMessagesUntil(ready, kSafety); }

TEST_F(ConnectionTest, BatteryEventPostsOneMessageToTheConnectWindow) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  Registered<platform::RecordingWindow> later;
  ASSERT_TRUE(cam_->Connect(later.handle));  // fully connected: the first window stays
  camera_->SendBatteryStatus(42);
  camera_->SendBatteryStatus(7);
  ASSERT_TRUE(PumpUntil([&] { return window_.window->MessagesOf(WM_BATTERY_STATUS).size() >= 2; }));
  const auto posted = window_.window->Messages();
  ASSERT_EQ(posted.size(), 2u);  // one message per event, nothing else
  for (std::size_t i = 0; i < posted.size(); ++i) {
    EXPECT_EQ(posted[i].message, WM_BATTERY_STATUS);
    EXPECT_EQ(posted[i].wParam, i == 0 ? 42u : 7u);
    EXPECT_EQ(posted[i].lParam, 0);
    EXPECT_EQ(posted[i].thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(later.window->Messages().empty());
}

TEST_F(ConnectionTest, ShutdownDropsTheHandleAndTheTeardownFindsItGone) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  camera_->SendShutdown();
  ASSERT_TRUE(PumpUntil([&] { return !cam_->IsValid(); }));

  EXPECT_FALSE(cam_->DoAeAfAwb(prAF));  // a zero handle reaches the SDK, which refuses it
  EXPECT_EQ(camera_->OperationCount(ptp::op::CanonDoAeAfAwb), 0);
  NewEntries();
  EXPECT_FALSE(cam_->Disconnect());
  EXPECT_EQ(NewEntries(),
            (Lines{"I Disconnecting camera", "W Incorrect stopping view finder thread. Error code: <errno>",
                   "E Failed clearing events processing callback function. Handle == 0 Error code: 0x22",
                   "E Failed terminating camera release control. Handle == 0 Error code: 0x22",
                   "E Failed disconnecting camera. Handle == 0 Error code: 0x22",
                   "W Attempt to destroy camera object when it already destroyed. Error code: 0x25"}));
}

TEST_F(ConnectionTest, WithoutAWindowEveryEventIsDropped) {
  ASSERT_TRUE(cam_->Connect(nullptr));
  EXPECT_EQ(NewEntries(), (Lines{"I Connecting camera",
                                 "W Connecting with handle of window-message receiver == 0. Error code: 0x22"}));
  camera_->SendShutdown();
  Lines entries;
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& e : NewEntries()) entries.push_back(e);
    return !entries.empty();
  }));
  EXPECT_EQ(entries, (Lines{"I New event arrived"}));
  EXPECT_TRUE(cam_->IsValid());  // the shutdown was dropped with the rest
}

TEST_F(ConnectionTest, DroppedCameraObjectGoesWithItsConnection) {
  // A connection of its own, so that the test can destroy it while the device list lives on.
  auto connection = std::make_unique<CameraConnection>();
  {
    prDeviceInfoTable table{};
    const std::u16string name = cam_->InternalName();
    std::memcpy(reinterpret_cast<char*>(&table) + offsetof(prDeviceInfoTable, internalName), name.data(),
                name.size() * sizeof(char16_t));
    ASSERT_EQ(connection->SetDeviceTable(&table), 0u);
  }
  ASSERT_TRUE(connection->Connect(window_.handle));
  camera_->SendShutdown();
  ASSERT_TRUE(PumpUntil([&] { return !connection->IsValid(); }));
  EXPECT_TRUE(camera_->SessionOpen());  // the SDK's object still holds the session and the callback

  connection.reset();
  // Destroyed with the connection: it will never call back into the freed connection.
  EXPECT_FALSE(camera_->SessionOpen());
}

TEST(EventCallback, WithoutRecordOrContextAnswersMissingPointer) {
  std::uint8_t record[prEVENT_RECORD_SIZE] = {};
  int context = 0;
  EXPECT_EQ(CameraConnection::EventCallback(1, &context, nullptr), 0x21u);
  EXPECT_EQ(CameraConnection::EventCallback(1, nullptr, record), 0x21u);
}

}  // namespace
}  // namespace camera::accesstest
