// Reconnect after a re-plug, as LUM does it: the program is started as it starts (its start routine, main
// window and camera shell, on the offscreen platform), connects a PowerShot SX100 IS and runs its live view.
// Then, N times, the camera is pulled out and, once LUM has noticed, the same camera (same model and serial
// number) is plugged in again; LUM connects it by itself, loads the automatic profile and starts live
// view. Measured: from the plug to the first live-view frame painted into the main window's preview.
//
// The reference, alternating with the re-plugs while LUM's camera is out: a second camera of the same
// model, plugged in all along and left alone by LUM, connected plainly through the camera library (Connect,
// StartPreview into a preview of the same size) to its first painted frame. Both are printed with median,
// worst and the ratio of the medians, and with the steps as the camera sees them (session opened, release
// control on, view finder on, first frame served), polled on a thread of its own.
//
// Once on the virtual cameras' loopback bus and, where umockdev is, once more on emulated USB (the bench
// starts itself again for it: a process has one set of buses).
//
//   reconnect_bench [re-plugs (15)] [loopback|usb]      without a bus: loopback, then usb

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "camera/camera.h"
#include "core/options.h"
#include "platform/codepage.h"
#include "platform/worker_thread.h"
#include "ui/adapters/preview_area.h"
#include "ui/lum_app.h"
#include "ui/lum_dlg.h"
#include "ui/message_pump.h"
#include "ui/qt_services.h"
#include "virtual/virtual_camera.h"

#if defined(LUM_HAVE_USB_EMULATOR)
#include "usb/emulator/emulated_camera.h"
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using CameraPointer = std::shared_ptr<vcam::VirtualCamera>;

constexpr auto kLimit = 10s;  // never reached when LUM works

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "reconnect_bench: %s\n", what.c_str());
  return 1;
}

// Message boxes and questions would wait for a person: they are printed instead.
class BenchServices : public lum::ui::QtServices {
 public:
  void MessageBox(const std::string& text) override { CaptionedMessageBox("", text); }
  void CaptionedMessageBox(const std::string&, const std::string& text) override {
    std::fprintf(stderr, "reconnect_bench: LUM says: %s\n", text.c_str());
  }
  bool AskYesNo(const std::string& text) override {
    MessageBox(text);
    return false;
  }
};

// The program folder, runtime folder (the single-instance lock), per-user settings and temporary files of
// this run, never the user's; removed at the end, when the environment is as it was again (the USB run
// starts from it).
class PrivateFolders {
 public:
  PrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lum-reconnect-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    for (const char* folder : {"home", "config", "tmp"}) std::filesystem::create_directories(root_ / folder);
    Set("XDG_RUNTIME_DIR", root_);
    Set("XDG_CONFIG_HOME", root_ / "config");
    Set("TMPDIR", root_ / "tmp");
    std::ofstream(root_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (root_ / "Pictures").string() << "\"\n";
  }
  ~PrivateFolders() {
    for (const auto& [name, value] : before_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  PrivateFolders(const PrivateFolders&) = delete;
  PrivateFolders& operator=(const PrivateFolders&) = delete;
  bool Made() const { return !root_.empty(); }
  std::filesystem::path Home() const { return root_ / "home"; }

 private:
  void Set(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    before_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

// Runs the Qt event loop (which also runs the platform's messages) until `done`, at most `limit`.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// The steps of a connection as the camera sees them, in seconds from `start` (-1: not seen). The program's
// thread is busy connecting, so they are polled on a thread of their own until the first frame is served.
enum Step { kSessionOpen, kReleaseControl, kViewFinder, kFrameServed, kStepCount };
constexpr std::array<const char*, kStepCount> kStepNames = {"session opened", "release control asked", "view finder on",
                                                            "first frame served"};
using Steps = std::array<double, kStepCount>;

class StepWatch {
 public:
  StepWatch(CameraPointer camera, Clock::time_point start) : camera_(std::move(camera)), start_(start) {
    steps_.fill(-1);
    const std::uint64_t framesBefore = camera_->FramesServed();
    watcher_.Start([this, framesBefore] {
      while (!stop_.load() && steps_[kFrameServed] < 0) {
        const bool seen[kStepCount] = {camera_->SessionOpen(), camera_->ReleaseControlActive(),
                                       camera_->ViewFinderActive(), camera_->FramesServed() > framesBefore};
        const double now = SecondsBetween(start_, Clock::now());
        for (int step = 0; step < kStepCount; ++step) {
          if (seen[step] && steps_[step] < 0) steps_[step] = now;
        }
        std::this_thread::sleep_for(250us);
      }
    });
  }
  ~StepWatch() { Finish(); }
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;

  // Stops the watch; the steps seen so far.
  Steps Finish() {
    stop_.store(true);
    watcher_.Join();
    return steps_;
  }

 private:
  const CameraPointer camera_;
  const Clock::time_point start_;
  std::atomic<bool> stop_{false};
  Steps steps_{};  // written by the watcher only, read after its join
  platform::WorkerThread watcher_{platform::WorkerThread::JoinMode::kPlain};
};

// How many PTP operations of each code (the standard's and the PowerShot extension's) the camera was asked
// for since it was plugged in.
using Operations = std::map<std::uint16_t, int>;
Operations CountOperations(const vcam::VirtualCamera& camera) {
  Operations counts;
  for (std::uint32_t code = 0x1000; code < 0x9100; code = code == 0x10FF ? 0x9000 : code + 1) {
    if (const int count = camera.OperationCount(static_cast<std::uint16_t>(code)); count > 0) counts[code] = count;
  }
  return counts;
}

Operations Since(const Operations& before, const Operations& after) {
  Operations added;
  for (const auto& [code, count] : after) {
    const auto earlier = before.find(code);
    const int more = count - (earlier != before.end() ? earlier->second : 0);
    if (more > 0) added[code] = more;
  }
  return added;
}

// The times of one kind of measurement: to the first painted frame, and each step.
struct Series {
  std::vector<double> painted;
  std::array<std::vector<double>, kStepCount> steps;
  Operations lastOperations;  // of the last run, to its first frame

  void Add(double paintedAt, const Steps& seen, Operations operations) {
    painted.push_back(paintedAt);
    for (int step = 0; step < kStepCount; ++step) steps[step].push_back(seen[step]);
    lastOperations = std::move(operations);
  }
  double Worst() const { return painted.empty() ? 0 : *std::max_element(painted.begin(), painted.end()); }
  void Print(const char* what) const {
    std::printf("  %-58s median %7.1f ms, worst %7.1f ms\n", what, bench::Median(painted) * 1e3, Worst() * 1e3);
    std::printf("    steps, medians:");
    for (int step = 0; step < kStepCount; ++step)
      std::printf(" %s %.1f ms%s", kStepNames[step], bench::Median(steps[step]) * 1e3,
                  step + 1 < kStepCount ? "," : "");
    std::vector<std::pair<int, std::uint16_t>> byCount;
    int all = 0;
    for (const auto& [code, count] : lastOperations) {
      byCount.emplace_back(count, code);
      all += count;
    }
    std::sort(byCount.rbegin(), byCount.rend());
    std::printf("\n    PTP operations to the first frame (last run): %d:", all);
    for (const auto& [count, code] : byCount) std::printf(" 0x%04X x%d", code, count);
    std::printf("\n");
  }
};

// The bus of a run: how a camera is plugged in.
struct Bus {
  const char* name;
  std::function<CameraPointer(const vcam::CameraSpec&)> plug;
};

// The listed camera object of `camera` in LUM's device list; null when it is not listed.
CamCtrl* Listed(lum::ui::CLUMApp& app, const vcam::VirtualCamera& camera) {
  ListDevices* devices = app.Devices();
  for (std::uint32_t i = 0; devices != nullptr && i < devices->Count(); ++i) {
    const char16_t* name = devices->Get(i)->InternalName();
    if (name != nullptr && camera.InternalName() == name) return devices->Get(i);
  }
  return nullptr;
}

// The reference: the camera connected plainly through the library to its first frame painted into `preview`.
bool PlainConnect(CamCtrl& camera, const CameraPointer& virtualCamera, lum::ui::PreviewArea& preview, Series& series) {
  std::optional<Clock::time_point> paintedAt;
  preview.SetFramePaintedHook([&](std::uint64_t) {
    if (!paintedAt) paintedAt = Clock::now();
  });
  const Operations before = CountOperations(*virtualCamera);
  const Clock::time_point start = Clock::now();
  StepWatch watch(virtualCamera, start);
  const bool ok = camera.Connect(nullptr) && camera.StartPreview(preview.Handle()) &&
                  RunUntil([&] { return paintedAt.has_value(); }, kLimit);
  const Steps steps = watch.Finish();
  const Operations operations = Since(before, CountOperations(*virtualCamera));
  preview.SetFramePaintedHook(nullptr);
  camera.StopPreview();
  camera.Disconnect();
  if (ok) series.Add(SecondsBetween(start, *paintedAt), steps, operations);
  return ok;
}

int RunOnBus(const Bus& bus, int replugs) {
  PrivateFolders folders;
  if (!folders.Made()) return Fail("cannot make a temporary folder");
  int argc = 1;
  char name[] = "reconnect_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  lum::ui::QtMessagePump pump;
  BenchServices services;
  lum::Options options;
  options.home = folders.Home().string();

  CameraPointer camera = bus.plug(vcam::CameraSpec());
  if (!camera) return Fail(std::string("cannot plug a camera on the ") + bus.name + " bus");
  const Clock::time_point startUp = Clock::now();
  auto app = std::make_unique<lum::ui::CLUMApp>(services, options);
  if (!app->InitInstance()) return Fail("LUM does not start");
  lum::ui::PreviewArea& mainPreview = *app->MainWindow()->Preview();
  std::optional<Clock::time_point> paintedAt;
  mainPreview.SetFramePaintedHook([&](std::uint64_t) {
    if (!paintedAt) paintedAt = Clock::now();
  });
  if (!RunUntil([&] { return mainPreview.PaintedFrames() > 0; }, kLimit)) return Fail("no live view at start");
  const double startUpSeconds = SecondsBetween(startUp, paintedAt.value_or(Clock::now()));
  // A user's LUM has the automatic profile of the camera, which every connect loads into it.
  app->Shell().SaveAutoProfile();

  // The reference camera: plugged in while LUM runs, listed and left alone.
  const CameraPointer reference = bus.plug(vcam::CameraSpec());
  if (!reference || !RunUntil([&] { return Listed(*app, *reference) != nullptr; }, kLimit))
    return Fail("the reference camera is not listed");
  lum::ui::PreviewArea referencePreview;
  referencePreview.resize(mainPreview.size());
  referencePreview.show();

  Series replugged;
  Series plain;
  for (int run = 0; run < replugs; ++run) {
    RunFor(300ms);                                 // live view runs a while
    const vcam::CameraSpec spec = camera->Spec();  // with its serial number
    camera->Unplug();
    if (!RunUntil([&] { return app->Shell().CurrentCamera() == nullptr && !app->Shell().AwaitedCamera().empty(); },
                  kLimit)) {
      return Fail("LUM does not notice the camera pulled out");
    }
    RunFor(200ms);

    CamCtrl* referenceCamera = Listed(*app, *reference);
    if (referenceCamera == nullptr || !PlainConnect(*referenceCamera, reference, referencePreview, plain))
      return Fail("the reference camera gives no live view");
    RunFor(200ms);

    paintedAt.reset();
    const std::uint64_t paintedBefore = mainPreview.PaintedFrames();
    const Clock::time_point plugged = Clock::now();
    camera = bus.plug(spec);
    if (!camera) return Fail("cannot plug the camera in again");
    StepWatch watch(camera, plugged);
    const bool back =
        RunUntil([&] { return paintedAt.has_value() && mainPreview.PaintedFrames() > paintedBefore; }, kLimit);
    const Steps steps = watch.Finish();
    const Operations operations = CountOperations(*camera);
    if (!back) return Fail("LUM does not show the live view of the camera plugged in again");
    CamCtrl* current = app->Shell().CurrentCamera();
    if (current == nullptr || current->InternalName() == nullptr || camera->InternalName() != current->InternalName())
      return Fail("LUM shows another camera than the one plugged in again");
    replugged.Add(SecondsBetween(plugged, *paintedAt), steps, operations);
  }
  mainPreview.SetFramePaintedHook(nullptr);

  const double ratio = bench::Median(replugged.painted) / bench::Median(plain.painted);
  std::printf("LUM, %s, %s: %d re-plugs, each against a plain connect in turn (preview %dx%d)\n",
              platform::Utf16ToUtf8(camera->Spec().model).c_str(), bus.name, replugs, mainPreview.width(),
              mainPreview.height());
  replugged.Print("re-plug (LUM reconnects by itself) to first painted frame:");
  plain.Print("reference, Connect + StartPreview to first painted frame:");
  std::printf("  ratio of the medians (re-plug / reference): %.2f   worst re-plug / median reference: %.2f\n", ratio,
              replugged.Worst() / bench::Median(plain.painted));
  std::printf(
      "  (the camera announces its new mode %lld ms after release control is asked; the library waits for it)\n",
      static_cast<long long>(camera->Spec().modeChangeDelay.count()));
  std::printf("  start-up (start routine, windows, first connect) to first painted frame, once: %.1f ms\n",
              startUpSeconds * 1e3);
  app->ExitInstance();
  app.reset();
  camera->Unplug();
  reference->Unplug();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int replugs = argc > 1 ? static_cast<int>(std::clamp(std::strtol(argv[1], nullptr, 10), 1L, 1000L)) : 15;
  const std::string wanted = argc > 2 ? argv[2] : "";
  if (!wanted.empty() && wanted != "loopback" && wanted != "usb") return Fail("the bus is loopback or usb");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("LUM_VIRTUAL_CAMERAS");
  ::unsetenv("LUM_HOME");

  if (wanted != "usb") {
    ::setenv("LUM_USB", "0", 1);  // away from the machine's own USB devices
    if (const int status =
            RunOnBus({"virtual camera bus (loopback)", [](const auto& spec) { return vcam::Attach(spec); }}, replugs);
        status != 0 || !wanted.empty()) {
      return status;
    }
  }
#if defined(LUM_HAVE_USB_EMULATOR)
  if (wanted.empty()) {
    // The emulated USB run in a process of its own.
    std::fflush(stdout);
    std::string count = std::to_string(replugs);
    std::string usb = "usb";
    std::vector<char*> again = {argv[0], count.data(), usb.data(), nullptr};
    ::unsetenv("LUM_USB");
    ::execv("/proc/self/exe", again.data());
    return Fail("cannot start again for the USB run");
  }
  usbemu::RestartWithPreload(argv);
  if (const std::string why = usbemu::Unavailable(); !why.empty()) {
    std::printf("emulated USB: skipped (%s)\n", why.c_str());
    return 0;
  }
  ::unsetenv("LUM_USB");
  return RunOnBus({"emulated USB", [](const auto& spec) { return CameraPointer(usbemu::Attach(spec)); }}, replugs);
#else
  if (wanted == "usb") return Fail("this build has no USB camera emulation (umockdev)");
  std::printf("emulated USB: not built here (no umockdev)\n");
  return 0;
#endif
}
