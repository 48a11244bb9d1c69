// Capture to file from a virtual camera: the stages in order and the file equal to the camera's picture,
// the release refusals, a second release while the worker runs, no progress window, a file that cannot be
// opened, a link cut mid-transfer, and a capturer destroyed mid-transfer.

#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "ptp/codes.h"

namespace camera::imaging_test {
namespace {

// Multiplying by 7 alone would repeat every 256 bytes and hide a misplaced chunk; the shifted term
// adds 1 every 512 bytes. Offset 4096 therefore holds 8, where offset 0 would hold 0. The first
// two bytes become the JPEG start marker, so the size must be at least 2.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  return bytes;
}

// Runs a real capture from end to end: Snapshoot releases the camera, its event reaches the
// capturer through the router, and a worker fetches the picture while this thread serves the
// progress messages. A test that waits must therefore pump, or the worker would block in its send.
class CaptureTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    camera_ = std::make_unique<CaptureCamera>(lastError_);
  }
  void TearDown() override {
    // The camera object is destroyed through the SDK, so it goes before the SDK's own teardown.
    // The window is still registered then and can take a last message from the worker.
    camera_.reset();
    SdkTest::TearDown();
  }
  // Not to be called after DropCapturer, which leaves the pointer null.
  ImgCapturerImpl& capturer() { return *camera_->capturer; }
  // The small default transfer size splits even modest pictures into several chunks.
  bool Snapshoot(const std::filesystem::path& file, HWND window, std::uint32_t transferSize = 4096) {
    return capturer().Snapshoot(file.wstring().c_str(), window, camera_->handle, transferSize);
  }
  // The last progress message is sent from inside the worker, so WaitForEnd can return while it
  // still runs. Exit code and Running() are settled only after this second wait.
  bool WaitForWorkerEnd() {
    return platform::PumpMessagesUntil([&] { return !capturer().Running(); }, kSafety);
  }

  TempDir dir_;
  LogCapture log_;
  LastError lastError_;
  std::unique_ptr<CaptureCamera> camera_;
  Registered<ProgressWindow> window_;
};

TEST_F(CaptureTest, CapturesTheReleasedPictureStageByStageThenForgetsTheWindow) {
  const auto file = dir_ / "capture.tmp";
  ASSERT_TRUE(Snapshoot(file, window_.handle));
  ASSERT_TRUE(window_.window->WaitForEnd());
  ASSERT_TRUE(WaitForWorkerEnd());

  const auto messages = window_.window->MessagesOf(platform::WM_CAPTURE_PROGRESS);
  ASSERT_GE(messages.size(), 5u);  // 0, 1, at least two chunks of 4096 bytes, 3
  EXPECT_EQ(messages.front().wParam, 0u);
  EXPECT_EQ(messages[1].wParam, 1u);
  EXPECT_EQ(messages.back().wParam, 3u);
  LPARAM percent = 0;
  // Leaves out the first two messages and the last one; all between must be chunks whose
  // percentage never falls.
  for (std::size_t i = 2; i + 1 < messages.size(); ++i) {
    EXPECT_EQ(messages[i].wParam, 2u);
    EXPECT_GE(messages[i].lParam, percent);
    percent = messages[i].lParam;
  }
  EXPECT_EQ(percent, 100);
  // The worker sends, but the window's own thread handles the message.
  for (const auto& m : messages) EXPECT_EQ(m.thread, std::this_thread::get_id());
  EXPECT_EQ(ReadFile(file), camera_->camera->LastPicture());
  EXPECT_EQ(camera_->camera->PropertyValue(ptp::prop::CaptureTransferMode), 2);
  EXPECT_EQ(capturer().ExitCode(), 0);
  EXPECT_EQ(log_.Count("Error"), 0);

  // A later release fetches into the same file, but the window was forgotten with the completion.
  const auto second = Pattern(9000);
  camera_->camera->SetNextPicture(second);
  // Released directly, without Snapshoot: the event alone starts the fetch, with the file and
  // camera remembered from the first capture.
  ASSERT_EQ(PR_RC_Release(camera_->handle), prOK);
  // Both conditions are needed. Before the event arrives the worker isn't running either, and the
  // file can be complete shortly before the worker ends.
  ASSERT_TRUE(platform::PumpMessagesUntil([&] { return ReadFile(file) == second && !capturer().Running(); }, kSafety));
  EXPECT_EQ(window_.window->MessagesOf(platform::WM_CAPTURE_PROGRESS).size(), messages.size());
}

TEST_F(CaptureTest, ACaptureWithoutAProgressWindowWritesTheFileAndSendsNothing) {
  const auto file = dir_ / "quiet.tmp";
  const auto picture = Pattern(20000);
  camera_->camera->SetNextPicture(picture);
  ASSERT_TRUE(Snapshoot(file, nullptr));
  // With no window there is no completion message, so the file's content is the sign that the
  // capture is over.
  ASSERT_TRUE(platform::PumpMessagesUntil([&] { return ReadFile(file) == picture && !capturer().Running(); }, kSafety));
  EXPECT_EQ(capturer().ExitCode(), 0);
  // The fixture's window is registered but was not handed over; nothing may reach it by another
  // way.
  EXPECT_TRUE(window_.window->Messages().empty());
}

TEST_F(CaptureTest, AReleaseEventWhileTheWorkerRunsIsIgnored) {
  const auto file = dir_ / "one.tmp";
  const auto picture = Pattern(20000);
  camera_->camera->SetNextPicture(picture);
  std::vector<bool> refused;
  window_.window->onMessage = [&](UINT, WPARAM stage) {
    // The worker waits for this window inside the transfer: it certainly runs.
    if (stage == 1) refused.push_back(!capturer().FetchReleasedData(0x1234));
  };
  ASSERT_TRUE(Snapshoot(file, window_.handle));
  ASSERT_TRUE(window_.window->WaitForEnd());
  ASSERT_TRUE(WaitForWorkerEnd());
  EXPECT_EQ(refused, std::vector<bool>{true});
  EXPECT_EQ(window_.window->Stages().back(), 3u);
  EXPECT_EQ(ReadFile(file), picture);
  // One query for the real picture: the refused object 0x1234 never got as far as the camera.
  EXPECT_EQ(camera_->camera->OperationCount(ptp::op::GetObjectInfo), 1);
}

TEST_F(CaptureTest, AFileThatCannotBeOpenedEndsInFailureNotCompletion) {
  // Still succeeds, because the file is opened only when the worker receives the header, after the
  // release.
  ASSERT_TRUE(Snapshoot(dir_ / "no-folder" / "capture.tmp", window_.handle));
  ASSERT_TRUE(window_.window->WaitForEnd());
  ASSERT_TRUE(WaitForWorkerEnd());
  // Stage 0 is sent before the file is needed; stage 1 would follow a successful opening.
  EXPECT_EQ(window_.window->Stages(), (std::vector<WPARAM>{0, 4}));
  EXPECT_EQ(log_.Count("Opening capture file error: No such file or directory Error code: 0x8"), 1);
  EXPECT_EQ(log_.Count("Get released data failed when tried to make snapshot"), 1);
  EXPECT_EQ(capturer().ExitCode(), 1);
}

TEST_F(CaptureTest, ALinkCutMidTransferEndsInFailureWithoutHanging) {
  // At 4096 bytes a chunk this takes 13 chunks, the last of 848 bytes, so a cut after the first
  // one surely falls into the transfer.
  camera_->camera->SetNextPicture(Pattern(50000));
  window_.window->onMessage = [&](UINT, WPARAM stage) {
    if (stage == 2) camera_->camera->CutLinkAfter(100);  // the next chunk breaks off
  };
  ASSERT_TRUE(Snapshoot(dir_ / "cut.tmp", window_.handle));
  ASSERT_TRUE(window_.window->WaitForEnd());
  ASSERT_TRUE(WaitForWorkerEnd());
  // Exactly one 2: the chunk that broke off is not reported as progress.
  EXPECT_EQ(window_.window->Stages(), (std::vector<WPARAM>{0, 1, 2, 4}));
  EXPECT_EQ(log_.Count("Get released data failed when tried to make snapshot Error code: 0x1000006"), 1);
}

TEST_F(CaptureTest, DestroyingTheCapturerMidTransferStopsItAndTellsTheWindow) {
  camera_->camera->SetNextPicture(Pattern(50000));
  // Thirteen chunks at 50 ms each keep the transfer going for over half a second, long enough to
  // drop the capturer in the middle.
  camera_->camera->SetDelay(ptp::op::CanonGetPartialObjectEx, std::chrono::milliseconds(50));
  ASSERT_TRUE(Snapshoot(dir_ / "dropped.tmp", window_.handle));
  // Three messages are stages 0 and 1 and the first chunk.
  ASSERT_TRUE(window_.window->WaitUntil([](const auto& messages) { return messages.size() >= 3; }, kSafety));
  // The worker goes on with its next chunk and will send to this thread: the join must serve it.
  camera_->DropCapturer();
  // Read without further pumping: the failure must have been delivered by the time DropCapturer
  // returns.
  const auto stages = window_.window->Stages();
  EXPECT_EQ(stages.back(), 4u);
  EXPECT_EQ(std::count(stages.begin(), stages.end(), 3u), 0);
}

// A bad parameter refuses the Snapshoot at once; a camera that refuses the transfer mode or the release
// ends the capture with stage 4, from the release thread (the caller does not wait for the camera).
TEST_F(CaptureTest, RefusedSnapshootsReleaseNothing) {
  const std::wstring file = (dir_ / "x.tmp").wstring();
  const int releases = camera_->camera->OperationCount(ptp::op::CanonRelease);
  struct Case {
    const char* name;
    const wchar_t* file;
    prHandle camera;
    std::uint32_t transferSize;
    std::uint16_t refusedOperation;  // answers GeneralError once
    std::vector<WPARAM> stages;
    std::string logged;
  };
  const std::string badParameter =
      "Bad parameter for grabbing frame (_fileName == NULL || _hCamera == NULL || _transBufferSize == NULL ) Error "
      "code: 0x21";
  // clang-format off
  const Case cases[] = {
      {"no file name", nullptr, camera_->handle, 4096, 0, {}, badParameter},
      {"no camera", file.c_str(), 0, 4096, 0, {}, badParameter},
      {"no transfer size", file.c_str(), camera_->handle, 0, 0, {}, badParameter},
      {"transfer mode refused", file.c_str(), camera_->handle, 4096, ptp::op::SetDevicePropValue, {0, 4},
       "Setting device property value prPTP_DEV_PROP_CAPTURE_TRANSFER_MODE failed when tried to make snapshot Error code: 0x2002"},
      {"release refused", file.c_str(), camera_->handle, 4096, ptp::op::CanonRelease, {0, 4},
       "Releasing data failed when tried to make snapshot Error code: 0x2002"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Registered<ProgressWindow> window;
    if (c.refusedOperation != 0) camera_->camera->InjectResponse(c.refusedOperation, ptp::rc::GeneralError);
    log_.Mark();
    const bool started = capturer().Snapshoot(c.file, window.handle, c.camera, c.transferSize);
    EXPECT_EQ(started, c.refusedOperation != 0) << c.name;
    if (started) {
      ASSERT_TRUE(window.window->WaitForEnd()) << c.name;
    }
    EXPECT_EQ(window.window->Stages(), c.stages) << c.name;
    EXPECT_NE(log_.SinceMark().find(c.logged), std::string::npos) << c.name << ": " << log_.SinceMark();
  }
  EXPECT_EQ(camera_->camera->OperationCount(ptp::op::CanonRelease), releases + 1);  // only the refused one
  EXPECT_FALSE(capturer().Running());
}

TEST_F(CaptureTest, FetchingNeedsAnObjectAndAPreparedCapture) {
  // The call passes only an object; file and camera come from an earlier Snapshoot, so even a
  // non-zero object is refused here.
  EXPECT_FALSE(capturer().FetchReleasedData(5));  // no Snapshoot yet: no file name, no camera
  ASSERT_TRUE(Snapshoot(dir_ / "y.tmp", nullptr));
  EXPECT_FALSE(capturer().FetchReleasedData(0));
}

}  // namespace
}  // namespace camera::imaging_test
