// A camera whose link breaks during a picture's transfer, dropped from the device list by the handler of the
// capture's failure message: a message box opened there runs the device change that drops the camera, while
// the capture worker still waits for that message to return. Dropping the camera joins the worker; the
// join must not wait for a worker that waits for the handler beneath it. The link breaks in each chunk.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "access_fixture.h"
#include "camera/camera.h"
#include "platform/messages.h"
#include "platform/recording_window.h"

namespace camera::accesstest {
namespace {

constexpr std::uint32_t kChunk = 0x100000;
constexpr int kChunks = 3;

// A progress window that lets the test act when a stage arrives, before the stage is recorded.
class ActingWindow : public platform::RecordingWindow {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == platform::WM_CAPTURE_PROGRESS && onStage) onStage(wParam);
    return RecordingWindow::OnMessage(message, wParam, lParam);
  }
  std::vector<WPARAM> Stages() const {
    std::vector<WPARAM> stages;
    for (const auto& m : MessagesOf(platform::WM_CAPTURE_PROGRESS)) stages.push_back(m.wParam);
    return stages;
  }
  std::function<void(WPARAM)> onStage;
};

class DroppedDuringCaptureTest : public AccessTest, public ::testing::WithParamInterface<int> {};

TEST_P(DroppedDuringCaptureTest, TheFailureHandlerDropsTheCameraWithoutWaitingForItsWorker) {
  const int brokenChunk = GetParam();
  std::optional<ListDevices> devices(std::in_place, WideLogPath().c_str());
  const auto camera = Attach(u"CUT1");
  devices->Refresh();
  ASSERT_EQ(devices->Count(), 1u);
  Registered<platform::RecordingWindow> mainWindow;
  CamCtrl* cam = devices->Get(0);
  ASSERT_TRUE(cam->Connect(mainWindow.handle));

  std::vector<std::uint8_t> picture(kChunks * kChunk, 0x5A);
  picture[0] = 0xFF, picture[1] = 0xD8;
  camera->SetNextPicture(picture);

  Registered<ActingWindow> progress;
  int chunksArrived = 0;
  bool dropped = false;
  progress.window->onStage = [&](WPARAM stage) {
    // Stage 1 (the picture's header) comes before the first chunk, each stage 2 after one: the next
    // chunk's data phase breaks.
    if (stage == 1 || stage == 2) {
      if (stage == 2) ++chunksArrived;
      if (chunksArrived == brokenChunk - 1) camera->CutLinkAfter(100000);
    }
    if (stage == 4) {
      camera->Unplug();
      devices->Refresh();  // the camera goes, its capture worker joined
      dropped = devices->Count() == 0;
    }
  };
  const std::filesystem::path temporary = Path("tmpCut");
  ASSERT_TRUE(cam->Snapshoot(platform::Utf8ToWide(temporary.string()).c_str(), progress.handle, kChunk));
  ASSERT_TRUE(progress.window->WaitUntil(
      [](const auto& messages) {
        return std::any_of(messages.begin(), messages.end(), [](const auto& m) {
          return m.message == platform::WM_CAPTURE_PROGRESS && (m.wParam == 3 || m.wParam == 4);
        });
      },
      kSafety));
  EXPECT_TRUE(dropped);
  const auto stages = progress.window->Stages();
  EXPECT_EQ(stages.back(), 4u);
  EXPECT_EQ(std::count(stages.begin(), stages.end(), 3u), 0);  // never reported as saved
  EXPECT_EQ(chunksArrived, brokenChunk - 1);
  // The list and the library go down cleanly afterwards.
  devices.reset();
}

INSTANTIATE_TEST_SUITE_P(EachChunk, DroppedDuringCaptureTest, ::testing::Range(1, kChunks + 1),
                         [](const auto& chunk) { return "Chunk" + std::to_string(chunk.param); });

}  // namespace
}  // namespace camera::accesstest
