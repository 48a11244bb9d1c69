// The review view, in one run on the offscreen platform.
//
// 1. A 12-megapixel JPEG shot from a virtual camera through the program's progress window
//    (QtShootingWindows, as the main window shoots): the shot to the picture painted whole in the review
//    view (decoded at full size, decoding started from the temporary file while the picture is saved),
//    against the shot to the saved file with the review view off. Measured alternately, medians and their
//    ratio. The progress window's fixed 100 ms wait before the release is left out of both. Saved as JPEG
//    (a move) and as BMP (a conversion), over the virtual camera's loopback link and over one paced as a
//    USB 2.0 high-speed link at its fastest; and the decoding alone as a further reference.
// 2. The window's frame time while the review view decodes a 12-megapixel JPEG: a timer asks for a frame
//    every 10 ms and the gaps between its ticks (the event loop's latency) are recorded from the request
//    until the picture is painted; the worst gap, against the worst with the loop idle for as long.
//
//   review_bench [runs] [folder for the files]      defaults: 9, a folder under the temporary folder

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "camera/camera.h"
#include "core/capture_controller.h"
#include "core/memory_settings_store.h"
#include "core/services.h"
#include "platform/window.h"
#include "ptp/codes.h"
#include "ui/message_pump.h"
#include "ui/picture_decoder.h"
#include "ui/qt_timer.h"
#include "ui/review_view.h"
#include "ui/shooting_windows.h"
#include "ui/transfer_feed.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"
#include "virtual/virtual_camera.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kFramePeriod = 10ms;
// A real camera's link: each 1 MiB chunk of the picture takes as long as USB 2.0 high speed's bulk ceiling
// lets it (13 packets of 512 bytes per 125 µs microframe, 53.248 MB/s): 19.7 ms. No camera sends faster.
constexpr auto kHighSpeedChunk = 20ms;

// Qt timers, with the progress window's short waits (its 100 ms before the release, the hand-over after the
// transfer) run at the loop's next turn.
class BenchTimer : public lum::Timer {
 public:
  explicit BenchTimer(std::function<void()> onTimeout) : timer_(std::move(onTimeout)) {}
  void Start(std::chrono::milliseconds period) override { timer_.Start(period <= 100ms ? 0ms : period); }
  void Stop() override { timer_.Stop(); }
  bool Active() const override { return timer_.Active(); }

 private:
  lum::ui::QtTimer timer_;
};

class BenchServices : public lum::Services {
 public:
  void MessageBox(const std::string& text) override {
    std::fprintf(stderr, "review_bench: %s\n", text.c_str());
    failed = true;
  }
  void AboutBox() override {}
  void Quit(int) override {}
  std::unique_ptr<lum::Timer> MakeTimer(std::function<void()> onTimeout) override {
    return std::make_unique<BenchTimer>(std::move(onTimeout));
  }
  bool AskYesNo(const std::string&) override { return false; }
  std::optional<lum::SaveAsChoice> SaveAsDialog(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  bool OpenFolder(const std::string&) override { return true; }
  bool OpenFile(const std::string&) override { return true; }
  lum::SettingsStore& UserSettings() override { return settings_; }
  bool PowerOff() override { return false; }
  std::unique_ptr<lum::SleepInhibitor> InhibitSleep(const std::string&) override { return nullptr; }

  bool failed = false;

 private:
  lum::MemorySettingsStore settings_;
};

class Ignoring : public platform::Window {
 public:
  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

int Fail(const char* what) {
  std::fprintf(stderr, "review_bench: %s\n", what);
  return 1;
}

// Runs the event loop until `done`, for `limit` at most; false when it ran out.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// The longest gap between the ticks of a timer asking for a frame every kFramePeriod, while `during` runs
// the event loop.
double WorstFrameGap(const std::function<void()>& during) {
  QElapsedTimer clock;
  double worst = 0;
  qint64 last = 0;
  QTimer frames;
  frames.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frames, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, static_cast<double>(now - last) / 1e6);
    last = now;
  });
  clock.start();
  frames.start(kFramePeriod);
  during();
  // The gap still open when the work ended counts too.
  worst = std::max(worst, static_cast<double>(clock.nsecsElapsed() - last) / 1e6);
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path() / "lum-review-bench";
  std::filesystem::create_directories(folder);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  lum::ui::QtMessagePump pump;

  const auto jpeg12 = vcam::EncodeJpeg(vcam::RenderScene(4000, 3000, 42, {}), 95);
  if (!jpeg12) return Fail("could not make the picture");

  vcam::CameraSpec spec;
  spec.releaseDelay = 0ms;
  for (auto& [value, size] : spec.pictureSizes) size = {4000, 3000};
  const auto shot = vcam::Attach(spec);
  int status = 0;
  {
    ListDevices devices;
    devices.Refresh();
    CamCtrl* camera = devices.Count() > 0 ? devices.Get(0) : nullptr;
    BenchServices services;
    // The main window's place of the review view, at a common laptop window size.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new lum::ui::ReviewView(services, &window);
    layout->addWidget(view);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    // The camera's messages (its battery) go to a window of their own, as they go to the main window.
    const HWND messages = platform::RegisterWindow(std::make_shared<Ignoring>());
    if (camera == nullptr || !camera->Connect(messages)) return Fail("cannot connect the virtual camera");

    bool reviewing = false;
    bool shown = false;
    double savedAt = 0;
    double shownAt = 0;
    view->SetShownHook([&](const QString&) {
      shownAt = bench::WallSeconds();
      shown = true;
    });
    lum::ui::QtShootingWindows shooting(services, &window);
    shooting.SetPictureArrivingHook([&](std::shared_ptr<lum::ui::TransferFeed> feed, const std::string& file) {
      if (reviewing) view->Prepare(std::move(feed), file);
    });
    shooting.SetPictureSavedHook([&](const std::string& file) {
      savedAt = bench::WallSeconds();
      if (reviewing) view->Show(file);
    });
    const lum::CameraSource source = [camera] { return camera; };
    bool ok = true;

    // 1. Shot to the picture shown against shot to the saved file.
    std::printf("12 MP JPEG (%.1f MB) shot from a virtual camera, review view %dx%d, median of %d runs each, "
                "alternating:\n",
                jpeg12->size() / 1e6, view->width(), view->height(), runs);
    struct Case {
      const char* what;
      const char* name;
      std::chrono::milliseconds chunkDelay;
    } cases[] = {
        {"saved as JPEG, loopback link", "Img#0.jpg", 0ms},
        {"saved as BMP, loopback link", "Img#0.bmp", 0ms},
        {"saved as JPEG, link at USB 2.0 high speed", "Img#0.jpg", kHighSpeedChunk},
    };
    for (const Case& c : cases) {
      shot->SetDelay(ptp::op::CanonGetPartialObjectEx, c.chunkDelay);
      const std::string final = (folder / c.name).string();
      std::vector<double> toSaved, toShown, savedWhileReviewing;
      for (int run = 0; run < runs + 1; ++run) {  // the first pair warms up
        for (bool review : {false, true}) {
          reviewing = review;
          shown = false;
          view->Clear();
          QApplication::processEvents();
          shot->SetNextPicture(*jpeg12);
          const double start = bench::WallSeconds();
          ok = shooting.RunCapture(source, final, lum::CaptureFor::kPicture) == lum::kCaptureSaved && ok;
          if (review) ok = RunUntil([&] { return shown; }) && ok;
          ok = ok && view->Picture().isNull() != review;
          std::filesystem::remove(final);
          if (run == 0) continue;
          if (review) {
            toShown.push_back(shownAt - start);
            savedWhileReviewing.push_back(savedAt - start);
          } else {
            toSaved.push_back(savedAt - start);
          }
        }
      }
      const double saved = bench::Median(toSaved);
      const double shownFull = bench::Median(toShown);
      std::printf("  %s:\n", c.what);
      std::printf("    shot to the saved file (review view off):             %8.1f ms\n", saved * 1e3);
      std::printf("    shot to the picture painted full size in the review:  %8.1f ms%s\n", shownFull * 1e3,
                  ok ? "" : " (FAILED)");
      std::printf("    (shot to the saved file while the review decodes:     %8.1f ms)\n",
                  bench::Median(savedWhileReviewing) * 1e3);
      std::printf("    ratio (shown / saved): %.2f   goal <= 1.3\n", shownFull / saved);
    }
    shot->SetDelay(ptp::op::CanonGetPartialObjectEx, 0ms);
    if (!ok || services.failed) status = 1;

    // The decoding alone, on this thread: what no overlap with a save can hide.
    const std::string final = (folder / "Img#0.jpg").string();
    {
      std::ofstream(final, std::ios::binary).write(reinterpret_cast<const char*>(jpeg12->data()),
                                                   static_cast<std::streamsize>(jpeg12->size()));
    }
    const double decode = bench::MedianSeconds(runs, [&] {
      ok = !lum::ui::DecodePicture(lum::ui::DecodeJob{1, QString::fromStdString(final), {}, {}, false}).image.isNull() && ok;
    });
    std::printf("  the 12 MP JPEG read, checked and decoded alone (DecodePicture): %.1f ms\n", decode * 1e3);

    // 2. Frame time while a 12 MP picture decodes.
    std::vector<double> decoding, idle, spans;
    for (int run = 0; run < runs; ++run) {
      view->Clear();
      QApplication::processEvents();
      shown = false;
      const double start = bench::WallSeconds();
      decoding.push_back(WorstFrameGap([&] {
        view->Show(final);
        ok = RunUntil([&] { return shown; }) && ok;
      }));
      const double span = bench::WallSeconds() - start;
      spans.push_back(span);
      idle.push_back(WorstFrameGap([&] { RunUntil([] { return false; }, std::chrono::milliseconds(static_cast<int>(span * 1e3))); }));
    }
    std::filesystem::remove(final);
    double worstDecoding = 0;
    double worstIdle = 0;
    for (double gap : decoding) worstDecoding = std::max(worstDecoding, gap);
    for (double gap : idle) worstIdle = std::max(worstIdle, gap);
    std::printf("Frame time (a %lld ms timer's gaps) from Show to the 12 MP picture painted, %d runs "
                "(median %.1f ms each):\n",
                static_cast<long long>(kFramePeriod.count()), runs, bench::Median(spans) * 1e3);
    std::printf("  worst frame while decoding: %6.1f ms (median of the runs' worst %.1f ms)%s   goal <= 50 ms\n",
                worstDecoding, bench::Median(decoding), ok ? "" : " (FAILED)");
    std::printf("  worst frame with the loop idle as long: %6.1f ms (median %.1f ms)\n", worstIdle,
                bench::Median(idle));
    std::printf("  ratio (worst decoding / worst idle): %.2f\n", worstDecoding / worstIdle);
    if (!ok) status = 1;
    camera->Disconnect();
    platform::UnregisterWindow(messages);
  }
  shot->Unplug();
  return status;
}
