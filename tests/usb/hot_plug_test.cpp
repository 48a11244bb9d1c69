// Hot plug through the camera library: a camera plugged in while the program runs is announced and can be
// connected; pulling the cable during live view, during a capture transfer or during a property write
// ends that work with a failure, promptly, with no picture reported as saved, and the device list follows
// (a property write: usb_camera_test); the camera plugged in again is usable; plugged into another port it
// is another device.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "camera/access/access_fixture.h"
#include "camera/camera.h"
#include "camera/imaging/capture_fixture.h"
#include "camera/imaging/preview_window.h"
#include "platform/messages.h"
#include "platform/recording_window.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "usb/emulator/emulated_camera.h"

namespace camera::accesstest {
namespace {

using namespace std::chrono_literals;

class HotPlugTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    platform::AddDeviceChangeReceiver(mainWindow_.handle);
    devices_.emplace(WideLogPath().c_str());
    devices_->Refresh();
  }
  void TearDown() override {
    platform::RemoveDeviceChangeReceiver(mainWindow_.handle);
    devices_.reset();
    AccessTest::TearDown();
  }

  std::shared_ptr<usbemu::EmulatedCamera> Plug(const std::u16string& serial) {
    return std::dynamic_pointer_cast<usbemu::EmulatedCamera>(Attach(serial));
  }
  // Waits for the `count`-th device-change message since the test began.
  bool DeviceChanges(std::size_t count) {
    return mainWindow_.window->WaitUntil(
        [&](const auto&) { return mainWindow_.window->MessagesOf(platform::WM_DEVICECHANGE).size() >= count; },
        kSafety);
  }
  // The listed CamCtrl of `camera`, null when it is not listed.
  CamCtrl* Find(const vcam::VirtualCamera& camera) {
    for (std::uint32_t i = 0; i < devices_->Count(); ++i) {
      if (devices_->Get(i)->InternalName() == camera.InternalName()) return devices_->Get(i);
    }
    return nullptr;
  }
  // Connected, with release control, under the main window.
  CamCtrl* Connected(const vcam::VirtualCamera& camera) {
    devices_->Refresh();
    CamCtrl* cam = Find(camera);
    if (cam == nullptr || !cam->Connect(mainWindow_.handle)) return nullptr;
    return cam;
  }
  bool Logged(const std::string& text) {
    for (const auto& entry : LogEntries()) {
      if (entry.find(text) != std::string::npos) return true;
    }
    return false;
  }

  Registered<platform::RecordingWindow> mainWindow_;
  std::optional<ListDevices> devices_;
};

TEST_F(HotPlugTest, ACameraPluggedInWhileRunningIsAnnouncedListedAndConnects) {
  ASSERT_EQ(devices_->Count(), 0u);
  const auto camera = Plug(u"HOT1");
  ASSERT_TRUE(DeviceChanges(1));
  devices_->Refresh();
  ASSERT_EQ(devices_->Count(), 1u);
  CamCtrl* cam = devices_->Get(0);
  EXPECT_EQ(std::u16string(cam->InternalName()), camera->InternalName());
  EXPECT_EQ(std::u16string(cam->Name()), u"Canon PowerShot SX100 IS");
  EXPECT_TRUE(cam->Connect(mainWindow_.handle));
  EXPECT_TRUE(camera->ReleaseControlActive());
}

TEST_F(HotPlugTest, PullingTheCableDuringLiveViewEndsItAndTheListFollows) {
  const auto camera = Plug(u"LIVE1");
  CamCtrl* cam = Connected(*camera);
  ASSERT_NE(cam, nullptr);
  imaging_test::Registered<imaging_test::PreviewWindow> preview(RECT{0, 0, 320, 240});
  ASSERT_TRUE(cam->StartPreview(preview.handle));
  ASSERT_TRUE(preview.window->WaitForPaints(2));
  const std::size_t changes = mainWindow_.window->MessagesOf(platform::WM_DEVICECHANGE).size();

  camera->Unplug();
  ASSERT_TRUE(DeviceChanges(changes + 1));
  // The SDK's shutdown event dropped the camera's handle, as the program sees after the device change.
  ASSERT_TRUE(mainWindow_.window->WaitUntil([&](const auto&) { return !cam->IsValid(); }, kSafety));
  devices_->Refresh();  // tears the connection down: live view, events, release control, session
  EXPECT_EQ(devices_->Count(), 0u);
}

TEST_F(HotPlugTest, PullingTheCableDuringACaptureTransferSavesNoPicture) {
  const auto camera = Plug(u"SHOT1");
  CamCtrl* cam = Connected(*camera);
  ASSERT_NE(cam, nullptr);
  std::vector<std::uint8_t> picture(3 << 20, 0x5A);
  picture[0] = 0xFF, picture[1] = 0xD8;
  camera->SetNextPicture(picture);
  camera->SetDelay(ptp::op::CanonGetPartialObjectEx, 100ms);  // three 1 MiB chunks, a while each
  imaging_test::Registered<imaging_test::ProgressWindow> progress;
  progress.window->onMessage = [&](UINT message, WPARAM stage) {
    if (message == platform::WM_CAPTURE_PROGRESS && stage == 2) camera->Unplug();  // inside the transfer
  };
  const imaging_test::TempDir dir;
  ASSERT_TRUE(cam->Snapshoot(platform::Utf8ToWide((dir / "tmpShot").string()).c_str(), progress.handle, 0x100000));
  ASSERT_TRUE(progress.window->WaitForEnd());
  const auto stages = progress.window->Stages();
  EXPECT_EQ(stages.back(), 4u);                                // ended as a failure
  EXPECT_EQ(std::count(stages.begin(), stages.end(), 3u), 0);  // never reported as saved
  EXPECT_TRUE(Logged("Get released data failed when tried to make snapshot Error code: 0x1000006"));
  devices_->Refresh();
  EXPECT_EQ(devices_->Count(), 0u);
}

TEST_F(HotPlugTest, PluggedInAgainTheCameraIsUsableAgain) {
  auto camera = Plug(u"BACK1");
  ASSERT_NE(Connected(*camera), nullptr);
  const vcam::CameraSpec spec = camera->Spec();
  camera->Unplug();
  devices_->Refresh();
  ASSERT_EQ(devices_->Count(), 0u);

  camera = std::dynamic_pointer_cast<usbemu::EmulatedCamera>(testcams::Attach(spec));
  CamCtrl* cam = Connected(*camera);
  ASSERT_NE(cam, nullptr);
  imaging_test::Registered<imaging_test::ProgressWindow> progress;
  const imaging_test::TempDir dir;
  ASSERT_TRUE(cam->Snapshoot(platform::Utf8ToWide((dir / "tmpBack").string()).c_str(), progress.handle, 0x100000));
  ASSERT_TRUE(progress.window->WaitForEnd());
  EXPECT_EQ(progress.window->Stages().back(), 3u);
}

TEST_F(HotPlugTest, ACameraBackInAnotherPortIsAnotherDevice) {
  auto camera = Plug(u"MOVE1");
  devices_->Refresh();
  CamCtrl* before = Find(*camera);
  ASSERT_NE(before, nullptr);
  const vcam::CameraSpec spec = camera->Spec();
  const int port = camera->Port();
  // Moved to another port between two refreshes: the old device is gone, a new one is listed.
  camera->Unplug();
  const auto filler = Plug(u"FILL1");  // takes the port that was free
  camera = std::dynamic_pointer_cast<usbemu::EmulatedCamera>(testcams::Attach(spec));
  ASSERT_NE(camera->Port(), port);
  devices_->Refresh();
  ASSERT_EQ(devices_->Count(), 2u);
  EXPECT_NE(Find(*camera), nullptr);
  EXPECT_EQ(std::u16string(devices_->Get(0)->InternalName()), filler->InternalName());
  EXPECT_EQ(std::u16string(devices_->Get(1)->InternalName()), camera->InternalName());
}

// The process's open descriptors: to device nodes, and what the others lead to.
struct Descriptors {
  int nodes = 0;
  std::multiset<std::string> others;  // neither nodes nor sockets
};
Descriptors OpenDescriptors() {
  Descriptors open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (error) continue;  // closed meanwhile by another thread: it was only passing through
    if (target.find("/dev/bus/usb/") != std::string::npos) {
      ++open.nodes;
    } else if (target.rfind("socket:", 0) != 0) {
      // Kinds, not instances: a pipe or an eventfd made and closed again shows under another number.
      open.others.insert(target.substr(0, target.find(':')));
    }
  }
  return open;
}

// A hundred times out and in while the list follows: the camera is listed each time, its serial number
// read anew, and the library keeps nothing of the devices that left. The emulator in this process keeps
// each node it served (umockdev does not tell it of this process's own closes): one node descriptor and
// its socket per plug are the emulator's; a second node descriptor per plug would be a handle left open.
// The count starts after a few replugs, once the threads and pipes that start on first use are there.
TEST_F(HotPlugTest, AHundredReplugsLeaveNothingBehind) {
  constexpr int kWarmUp = 10;
  constexpr int kReplugs = 100;
  auto camera = Plug(u"LOOP1");
  Descriptors before;
  for (int i = 0; i < kWarmUp + kReplugs; ++i) {
    if (i == kWarmUp) before = OpenDescriptors();
    camera->Unplug();
    camera = Plug(u"LOOP1");
    devices_->Refresh();
    ASSERT_EQ(devices_->Count(), 1u) << "after " << i + 1 << " replugs";
    ASSERT_EQ(std::u16string(devices_->Get(0)->InternalName()), camera->InternalName()) << i + 1;
  }
  const Descriptors after = OpenDescriptors();
  EXPECT_LE(after.nodes - before.nodes, kReplugs);
  EXPECT_EQ(after.others, before.others);
  EXPECT_NE(Connected(*camera), nullptr);
}

TEST_F(HotPlugTest, FinishingTheLibraryDoesNotWaitForAScanStuckOnAHangingDevice) {
  const auto camera = Plug(u"HANG1");
  // Started again, the library reads the camera's serial number anew: that read waits on the hanging node.
  ASSERT_EQ(PR_FinishSDK(), prOK);
  ASSERT_EQ(PR_StartSDK(), prOK);
  camera->HoldRequests(true);
  std::thread scanner([] {
    std::uint32_t size = 0;
    PR_GetDeviceList(&size, nullptr);
  });
  const auto deadline = std::chrono::steady_clock::now() + kSafety;
  while (camera->HeldRequests() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  const bool stuck = camera->HeldRequests() > 0;
  auto finished = std::async(std::launch::async, [] { return PR_FinishSDK(); });
  const bool finishedAtOnce = finished.wait_for(kSafety) == std::future_status::ready;
  camera->HoldRequests(false);
  scanner.join();
  EXPECT_TRUE(stuck);
  EXPECT_TRUE(finishedAtOnce);
  EXPECT_EQ(finished.get(), prOK);

  // Started again, the library finds the camera and connects to it.
  ASSERT_EQ(PR_StartSDK(), prOK);
  EXPECT_NE(Connected(*camera), nullptr);
}

}  // namespace
}  // namespace camera::accesstest
