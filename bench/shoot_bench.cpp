// Shoot to the final file against the transfer alone. One virtual camera is shot through the program's
// capture controller (temporary file, release, the library's transfer into the temporary file, the copy or
// the conversion to the final name, the temporary file deleted); a second one only transfers its released
// picture with PR_RC_GetReleasedData in 1 MiB chunks into a file, as transfer_bench does. Two pictures: a
// 5 MB JPEG saved as JPEG, and a 12-megapixel JPEG saved as BMP. The progress window's fixed 100 ms wait
// before the release is left out; the two are measured alternately, medians and their ratio printed. A
// second reference adds the library's move to the final name (for a BMP, the conversion) to the transfer.
//
//   shoot_bench [folder for the files]

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>

#include "bench_camera.h"
#include "bench_util.h"
#include "camera/camera.h"
#include "core/capture_controller.h"
#include "core/memory_settings_store.h"
#include "core/services.h"
#include "platform/codepage.h"
#include "platform/message_loop.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "prsdk/prsdk.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"
#include "virtual/virtual_camera.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRuns = 15;
constexpr std::uint32_t kChunk = 0x100000;

// Timers of the bench's loop: short ones (the 100 ms wait before the release, the hand-over after the
// transfer) run at the loop's next turn, the time-out at its time.
class LoopTimer : public lum::Timer {
 public:
  explicit LoopTimer(std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {}
  void Start(std::chrono::milliseconds period) override {
    due_ = std::chrono::steady_clock::now() + (period <= 100ms ? 0ms : period);
    active_ = true;
  }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }
  void RunIfDue() {
    if (active_ && std::chrono::steady_clock::now() >= due_) onTimeout_();
  }

 private:
  std::function<void()> onTimeout_;
  std::chrono::steady_clock::time_point due_;
  bool active_ = false;
};

class BenchServices : public lum::Services {
 public:
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "shoot_bench: %s\n", text.c_str()); }
  void AboutBox() override {}
  void Quit(int) override {}
  std::unique_ptr<lum::Timer> MakeTimer(std::function<void()> onTimeout) override {
    auto timer = std::make_unique<LoopTimer>(std::move(onTimeout));
    timers_.push_back(timer.get());
    return timer;
  }
  bool AskYesNo(const std::string&) override { return false; }
  std::optional<lum::SaveAsChoice> SaveAsDialog(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  bool OpenFolder(const std::string&) override { return true; }
  bool OpenFile(const std::string&) override { return true; }
  lum::SettingsStore& UserSettings() override { return settings_; }
  bool PowerOff() override { return false; }
  std::unique_ptr<lum::SleepInhibitor> InhibitSleep(const std::string&) override { return nullptr; }

  void RunDueTimers() {
    for (LoopTimer* timer : timers_) timer->RunIfDue();
  }
  void Forget() { timers_.clear(); }

 private:
  std::vector<LoopTimer*> timers_;
  lum::MemorySettingsStore settings_;
};

class BenchView : public lum::CaptureView {
 public:
  void ShowWaiting() override {}
  void ShowProgress(int) override {}
  void End(int result) override { result_ = result; }
  int result_ = 0;
};

// The progress window: hands the capture's messages to the controller of the moment.
class ProgressWindow : public platform::Window {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == platform::WM_CAPTURE_PROGRESS && controller != nullptr) controller->OnProgress(wParam, lParam);
    return 0;
  }
  lum::CaptureController* controller = nullptr;
};

int Fail(const char* what) {
  std::fprintf(stderr, "shoot_bench: %s\n", what);
  return 1;
}

// A picture whose JPEG stays large: a scene with noise on top, as a detailed photograph is.
std::vector<std::uint8_t> NoisyJpeg(std::uint32_t width, std::uint32_t height, int quality) {
  vcam::RgbImage image = vcam::RenderScene(width, height, 7, {});
  std::mt19937 random(11);
  for (auto& value : image.pixels)
    value = static_cast<std::uint8_t>(std::clamp(value + int(random() % 64) - 32, 0, 255));
  return vcam::EncodeJpeg(image, quality).value_or(std::vector<std::uint8_t>{});
}

struct Figures {
  double shoot = 0;
  double transfer = 0;
  double transferAndMove = 0;  // the transfer, then the library's move (or conversion) to the final name
  bool ok = true;
};

// `nextObject` gives the released picture each reference run transfers (a standard camera deletes a picture
// once it is fetched: it releases a new one, outside the measured time).
Figures Measure(CamCtrl& camera, vcam::VirtualCamera& shot, HWND windowHandle, ProgressWindow& window,
                prHandle reference, const std::function<prObjectHandle()>& nextObject,
                const std::vector<std::uint8_t>& picture, const std::filesystem::path& folder, const char* extension) {
  Figures figures;
  std::vector<double> shoots;
  std::vector<double> transfers;
  std::vector<double> transfersAndMoves;
  const std::string final = (folder / (std::string("shot") + extension)).string();
  const std::string transferred = (folder / "transfer.jpg").string();
  for (int run = 0; run < kRuns; ++run) {
    {
      shot.SetNextPicture(picture);
      BenchServices services;
      BenchView view;
      lum::CaptureController controller(
          services, [&camera] { return &camera; }, view, final, false, folder.string());
      window.controller = &controller;
      const double start = bench::WallSeconds();
      controller.Open(windowHandle);
      platform::PumpMessagesUntil(
          [&] {
            services.RunDueTimers();
            return view.result_ != 0;
          },
          20s);
      shoots.push_back(bench::WallSeconds() - start);
      window.controller = nullptr;
      figures.ok = figures.ok && view.result_ == lum::kCaptureSaved && std::filesystem::exists(final) &&
                   !std::filesystem::exists(controller.TemporaryName());
      std::filesystem::remove(final);
    }
    const prObjectHandle object = nextObject();
    const double start = bench::WallSeconds();
    int fd = open(transferred.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    figures.ok =
        figures.ok && fd >= 0 &&
        PR_RC_GetReleasedData(reference, object, prEVENT_FULL_VIEW_RELEASED, kChunk, &fd, bench::WriteChunk) == prOK;
    close(fd);
    const double transferEnd = bench::WallSeconds();
    transfers.push_back(transferEnd - start);
    const std::wstring target = platform::Utf8ToWide(final);
    const std::wstring source = platform::Utf8ToWide(transferred);
    figures.ok = figures.ok && CamCtrl::MoveFileW(target.c_str(), source.c_str());
    transfersAndMoves.push_back(bench::WallSeconds() - start);
    std::filesystem::remove(transferred);
    std::filesystem::remove(final);
  }
  figures.shoot = bench::Median(shoots);
  figures.transfer = bench::Median(transfers);
  figures.transferAndMove = bench::Median(transfersAndMoves);
  return figures;
}

}  // namespace

// One kind of camera: a camera shot through the controller and one of the same model transferred from.
int MeasureKind(const char* kind, vcam::CameraSpec spec, const std::filesystem::path& folder,
                const std::vector<std::uint8_t>& jpeg5, const std::vector<std::uint8_t>& jpeg12) {
  spec.releaseDelay = 0ms;
  const auto shot = vcam::Attach(spec);
  const auto transferCamera = vcam::Attach(spec);
  int status = 0;
  {
    ListDevices devices;
    devices.Refresh();
    CamCtrl* camera = nullptr;
    for (std::uint32_t i = 0; i < devices.Count(); ++i) {
      const char16_t* name = devices.Get(i)->InternalName();
      if (name != nullptr && name == shot->InternalName()) camera = devices.Get(i);
    }
    auto window = std::make_shared<ProgressWindow>();
    const HWND windowHandle = platform::RegisterWindow(window);
    if (camera == nullptr || !camera->Connect(windowHandle)) return Fail("cannot connect the camera to shoot");

    const prHandle reference = bench::ConnectVirtualCamera(*transferCamera);
    bench::Released released;
    if (reference == 0 || PR_SetEventCallBack(reference, &released, bench::OnReleaseEvent) != prOK) {
      return Fail("cannot connect the camera to transfer from");
    }

    struct Case {
      const char* what;
      const std::vector<std::uint8_t>* picture;
      const char* extension;
    } cases[] = {{"JPEG saved as JPEG", &jpeg5, ".jpg"}, {"12 MP JPEG saved as BMP", &jpeg12, ".bmp"}};
    for (const Case& c : cases) {
      const auto release = [&]() -> prObjectHandle {
        released.object = 0;
        transferCamera->SetNextPicture(*c.picture);
        if (PR_RC_Release(reference) != prOK) return 0;
        return released.Wait();
      };
      const prObjectHandle first = release();
      if (first == 0) return Fail("no picture to transfer");
      // A picture a standard camera gave is gone from its card: each run releases its own.
      const bool deletes = !spec.modelData->HasReleaseControl();
      bool firstTaken = false;
      const auto nextObject = [&]() -> prObjectHandle {
        if (!deletes || !firstTaken) {
          firstTaken = true;
          return first;
        }
        return release();
      };
      const Figures figures =
          Measure(*camera, *shot, windowHandle, *window, reference, nextObject, *c.picture, folder, c.extension);
      std::printf("%s, %s (%.1f MB JPEG), median of %d runs, measured alternately:\n", kind, c.what,
                  c.picture->size() / 1e6, kRuns);
      std::printf("  Shoot to the final file:                         %8.2f ms%s\n", figures.shoot * 1e3,
                  figures.ok ? "" : " (FAILED)");
      std::printf("  PR_RC_GetReleasedData into a file (the transfer): %8.2f ms\n", figures.transfer * 1e3);
      std::printf("  ratio (shoot / transfer): %.2f\n", figures.shoot / figures.transfer);
      std::printf("  the transfer, then CamCtrl::MoveFileW to the final name (the library's own work): %.2f ms\n",
                  figures.transferAndMove * 1e3);
      std::printf("  ratio (shoot / transfer and move): %.2f\n", figures.shoot / figures.transferAndMove);
      if (!figures.ok) status = 1;
    }
    camera->Disconnect();
    PR_DestroyCameraObject(reference);
    platform::UnregisterWindow(windowHandle);
  }
  shot->Unplug();
  transferCamera->Unplug();
  return status;
}

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "lum-shoot-bench";
  std::filesystem::create_directories(folder);

  const std::vector<std::uint8_t> jpeg5 = NoisyJpeg(2816, 2112, 97);
  const auto jpeg12 = vcam::EncodeJpeg(vcam::RenderScene(4000, 3000, 42, {}), 95);
  if (jpeg5.empty() || !jpeg12) return Fail("could not make the pictures");
  int status = MeasureKind("PowerShot (release control)", vcam::CameraSpec(), folder, jpeg5, *jpeg12);
  status |= MeasureKind("standard PTP (Coolpix 3700)", vcam::StandardPtpSpec(), folder, jpeg5, *jpeg12);
  return status;
}
