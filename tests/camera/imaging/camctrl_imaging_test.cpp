// Live view and capture through the exported CamCtrl, as the program uses them: connected cameras of a
// device list, the preview painted, a capture into a temporary file moved to its final name, the device
// list dropped in the middle of a capture, and two cameras showing and capturing at the same time (run
// under ThreadSanitizer too).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "camera/camera.h"
#include "capture_fixture.h"
#include "core/sdk_settings.h"
#include "platform/codepage.h"
#include "preview_window.h"
#include "ptp/codes.h"
#include "support/test_cameras.h"

namespace camera::imaging_test {
namespace {

class CamCtrlImagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LUM_HOME", dir_.path().c_str(), 1);  // the library's own look-ups stay in this test's folder
    sdkcore::SetSessionTimeouts({std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
  }
  void TearDown() override {
    devices_.reset();
    testcams::UnplugAll();
  }

  // Attaches `count` cameras with small pictures and lists them.
  void ListCameras(int count) {
    for (int i = 0; i < count; ++i) {
      vcam::CameraSpec spec;
      for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
      spec.releaseDelay = std::chrono::milliseconds(5);
      cameras_.push_back(testcams::Attach(spec));
    }
    devices_.emplace(Wide(dir_ / "main.log").c_str());
    devices_->Refresh();
    ASSERT_EQ(devices_->Count(), static_cast<std::uint32_t>(count));
  }
  // The CamCtrl of cameras_[i] (the list need not keep attach order).
  CamCtrl& Camera(std::size_t i) {
    for (std::uint32_t k = 0; k < devices_->Count(); ++k) {
      CamCtrl* cam = devices_->Get(k);
      if (std::u16string(cam->InternalName()) == cameras_.at(i)->InternalName()) return *cam;
    }
    throw std::runtime_error("camera not listed");
  }
  static std::wstring Wide(const std::filesystem::path& path) { return platform::Utf8ToWide(path.string()); }
  std::string LogText() const {
    const auto bytes = ReadFile(dir_ / "main.log");
    return std::string(bytes.begin(), bytes.end());
  }
  int Logged(const std::string& text) const {
    const std::string all = LogText();
    int count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
  }

  TempDir dir_;
  std::vector<std::shared_ptr<vcam::VirtualCamera>> cameras_;
  std::optional<ListDevices> devices_;
  Registered<platform::RecordingWindow> mainWindow_;
};

TEST_F(CamCtrlImagingTest, LiveViewStartsOnceAndStopsOnce) {
  ListCameras(1);
  CamCtrl& cam = Camera(0);
  ASSERT_TRUE(cam.Connect(mainWindow_.handle));
  Registered<PreviewWindow> preview(RECT{0, 0, 500, 300});
  ASSERT_TRUE(cam.StartPreview(preview.handle));
  ASSERT_TRUE(preview.window->WaitForPaints(3));
  EXPECT_TRUE(cameras_[0]->ViewFinderActive());
  const auto paint = preview.window->Paints().at(2);
  EXPECT_EQ(paint.header.biWidth, 320);
  EXPECT_EQ(paint.header.biHeight, 240);
  EXPECT_EQ(paint.dest, (RECT{50, 0, 450, 300}));

  // Fully connected and running: nothing but the entry.
  EXPECT_TRUE(cam.StartPreview(preview.handle));
  EXPECT_EQ(Logged("Starting preview"), 2);
  EXPECT_EQ(Logged("Attempt to initiate view finder callback"), 0);

  EXPECT_TRUE(cam.StopPreview());
  EXPECT_FALSE(cameras_[0]->ViewFinderActive());
  EXPECT_FALSE(cam.StopPreview());  // no worker
  EXPECT_EQ(Logged("Incorrect stopping view finder thread."), 1);
}

TEST_F(CamCtrlImagingTest, CapturesIntoATemporaryFileAndMovesItToItsName) {
  ListCameras(1);
  CamCtrl& cam = Camera(0);
  ASSERT_TRUE(cam.Connect(mainWindow_.handle));
  Registered<ProgressWindow> progress;
  const std::wstring temporary = Wide(dir_ / "tmpA1b2C3");
  ASSERT_TRUE(cam.Snapshoot(temporary.c_str(), progress.handle, 0x100000));
  ASSERT_TRUE(progress.window->WaitForEnd()) << LogText();
  EXPECT_EQ(progress.window->Stages(), (std::vector<WPARAM>{0, 1, 2, 3}));
  const auto picture = cameras_[0]->LastPicture();
  EXPECT_EQ(ReadFile(dir_ / "tmpA1b2C3"), picture);
  EXPECT_EQ(Logged("Making snapshot"), 1);

  ASSERT_TRUE(CamCtrl::MoveFileW(Wide(dir_ / "Img#0.jpg").c_str(), temporary.c_str()));
  EXPECT_EQ(ReadFile(dir_ / "Img#0.jpg"), picture);
  ASSERT_TRUE(CamCtrl::MoveFileW(Wide(dir_ / "Img#1.bmp").c_str(), temporary.c_str()));
  const auto bmp = ReadFile(dir_ / "Img#1.bmp");
  EXPECT_EQ(bmp.size(), 54u + 320 * 3 * 240);
  EXPECT_EQ(ReadFile(dir_ / "tmpA1b2C3"), picture);  // the temporary file stays
}

TEST_F(CamCtrlImagingTest, DroppingTheDeviceListMidCaptureEndsItAsAFailure) {
  ListCameras(1);
  CamCtrl& cam = Camera(0);
  ASSERT_TRUE(cam.Connect(mainWindow_.handle));
  std::vector<std::uint8_t> picture(60000, 0x5A);
  cameras_[0]->SetNextPicture(picture);
  cameras_[0]->SetDelay(ptp::op::CanonGetPartialObjectEx, std::chrono::milliseconds(50));
  Registered<ProgressWindow> progress;
  ASSERT_TRUE(cam.Snapshoot(Wide(dir_ / "dropped.tmp").c_str(), progress.handle, 4096));
  ASSERT_TRUE(progress.window->WaitUntil([](const auto& messages) { return messages.size() >= 3; }, kSafety))
      << LogText();
  // The teardown waits for the transfer while the worker still sends to this thread.
  devices_.reset();
  const auto stages = progress.window->Stages();
  EXPECT_EQ(stages.back(), 4u);
  EXPECT_EQ(std::count(stages.begin(), stages.end(), 3u), 0);
}

TEST_F(CamCtrlImagingTest, TwoCamerasShowAndCaptureTogether) {
  ListCameras(2);
  struct Rig {
    Registered<PreviewWindow> preview{RECT{0, 0, 320, 240}};
    Registered<ProgressWindow> progress;
    std::vector<std::uint8_t> picture;
  };
  Rig rigs[2];
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(Camera(i).Connect(mainWindow_.handle));
    ASSERT_TRUE(Camera(i).StartPreview(rigs[i].preview.handle));
  }
  for (auto& rig : rigs) ASSERT_TRUE(rig.preview.window->WaitForPaints(2));

  for (std::size_t i = 0; i < 2; ++i) {
    rigs[i].picture = vcam::RenderFrameJpeg(640, 480, i, 95);
    cameras_[i]->SetNextPicture(rigs[i].picture);
    const std::wstring file = Wide(dir_ / ("capture" + std::to_string(i) + ".tmp"));
    ASSERT_TRUE(Camera(i).Snapshoot(file.c_str(), rigs[i].progress.handle, 0x8000));
  }
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(rigs[i].progress.window->WaitForEnd()) << LogText();
    EXPECT_EQ(rigs[i].progress.window->Stages().back(), 3u);
    EXPECT_EQ(ReadFile(dir_ / ("capture" + std::to_string(i) + ".tmp")), rigs[i].picture);
  }
  // Live view goes on after the release.
  for (auto& rig : rigs) EXPECT_TRUE(rig.preview.window->WaitForPaints(rig.preview.window->Paints().size() + 2));
  for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(Camera(i).StopPreview());
  EXPECT_EQ(Logged("Get released data failed"), 0);
  EXPECT_EQ(Logged("Decoding jpg"), 0);
}

}  // namespace
}  // namespace camera::imaging_test
