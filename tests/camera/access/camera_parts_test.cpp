// The connection hands its work on: camera events reach the property manager and the capturer, live view
// runs through StartPreview, and a Disconnect while live view runs succeeds in every step.

#include <filesystem>

#include "catalog/properties.h"
#include "connection_fixture.h"
#include "platform/message_loop.h"
#include "platform/messages.h"
#include "platform/reference_controls.h"
#include "properties/def_map.h"

namespace camera::accesstest {
namespace {

using Lines = std::vector<std::string>;

constexpr std::uint16_t kWhiteBalance = catalog::prop::WhiteBalance;

bool PumpUntil(const std::function<bool()>& ready) { return platform::PumpMessagesUntil(ready, kSafety); }

TEST_F(ConnectionTest, PropertyChangeEventReachesTheBoundControl) {
  // The shipped definitions name the white balance values the camera offers.
  ASSERT_TRUE(LoadDefinitionsFrom(std::filesystem::path(LUM_SOURCE_DIR) / "camera/properties/props.xml"));
  ASSERT_TRUE(cam_->Connect(window_.handle));
  Registered<platform::ReferenceComboBox> combo;
  ASSERT_TRUE(cam_->BindToComboBox(kWhiteBalance, combo.handle));
  const int before = combo.window->Selection();
  ASSERT_GE(before, 0);

  ASSERT_TRUE(camera_->ChangeProperty(kWhiteBalance, 2));
  ASSERT_TRUE(PumpUntil([&] { return combo.window->Selection() != before; }));
}

TEST_F(ConnectionTest, ReleasedPictureEventReachesTheCapturer) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  Registered<platform::RecordingWindow> progress;
  const auto file = Path("capture.tmp");
  ASSERT_TRUE(cam_->Snapshoot(WidePath("capture.tmp").c_str(), progress.handle, 0x100000));
  ASSERT_TRUE(PumpUntil([&] {
    const auto stages = progress.window->MessagesOf(platform::WM_CAPTURE_PROGRESS);
    return !stages.empty() && stages.back().wParam >= 3;
  }));
  EXPECT_EQ(progress.window->MessagesOf(platform::WM_CAPTURE_PROGRESS).back().wParam, 3u);
  const auto picture = camera_->LastPicture();
  EXPECT_EQ(ReadBytes(file), std::string(picture.begin(), picture.end()));
}

TEST_F(ConnectionTest, LiveViewRunsAndADisconnectStopsIt) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  Registered<platform::ReferencePreview> preview;
  ASSERT_TRUE(cam_->StartPreview(preview.handle));
  ASSERT_TRUE(preview.window->WaitForFrames(1, kSafety));
  NewEntries();
  // Running and fully connected: nothing but the action.
  EXPECT_TRUE(cam_->StartPreview(preview.handle));
  EXPECT_EQ(NewEntries(), (Lines{"I Starting preview"}));

  // Every step down succeeds, the live-view stop included.
  EXPECT_TRUE(cam_->Disconnect());
  EXPECT_EQ(NewEntries(), (Lines{"I Disconnecting camera"}));
  EXPECT_FALSE(camera_->ViewFinderActive());
  EXPECT_FALSE(camera_->SessionOpen());
}

}  // namespace
}  // namespace camera::accesstest
