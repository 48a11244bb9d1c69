/*
 * Measures or pictures the running application, prints the result to standard output and ends the
 * event loop. The three functions that take the application wait on the preview's frame hook, or
 * on a timer where there is no camera. The preview holds one hook, so a later call replaces the
 * hook of an earlier one. RunBareWindow runs the loop itself and times the first paint of an empty
 * window.
 */
#include "ui/bench_probe.h"

#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "core/camera_shell.h"
#include "ui/adapters/preview_area.h"
#include "ui/dialog_units.h"
#include "ui/dlg_camera.h"
#include "ui/dlg_props.h"
#include "ui/lum_app.h"
#include "ui/lum_dlg.h"

namespace lum::ui {

namespace {

// A startNs passed in must count the same way, in nanoseconds of CLOCK_REALTIME, because
// PrintElapsed subtracts it from this.
std::int64_t RealtimeNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// User and system time of all the process's threads together, so the percentage of one core can
// pass 100.
double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& value) { return static_cast<double>(value.tv_sec) + value.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PrintElapsed(const char* label, std::int64_t startNs) {
  std::printf("%s %.1f\n", label, static_cast<double>(RealtimeNs() - startNs) / 1e6);
  std::fflush(stdout);
}

class BareWindow : public QWidget {
 public:
  explicit BareWindow(std::int64_t startNs) : startNs_(startNs) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
    if (reported_) return;
    // Set at the first paint, so another paint before the loop ends prints nothing.
    reported_ = true;
    PrintElapsed("bare-window-ms", startNs_);
    QCoreApplication::exit(0);
  }

 private:
  std::int64_t startNs_;
  bool reported_ = false;
};

}  // namespace

void WatchFirstFrame(CLUMApp& app, std::int64_t startNs) {
  app.MainWindow()->Preview()->SetFramePaintedHook([startNs](std::uint64_t painted) {
    // The count passes 1 once, so the hook has to be in place before the first frame is painted.
    if (painted != 1) return;
    PrintElapsed("first-frame-ms", startNs);
    QCoreApplication::exit(0);
  });
}

void WatchLiveView(CLUMApp& app, int seconds) {
  struct Start {
    std::chrono::steady_clock::time_point wall;
    double cpu = 0;
    std::uint64_t painted = 0;
  };
  PreviewArea* preview = app.MainWindow()->Preview();
  auto begin = [preview, seconds] {
    // The rates divide by the measured time, not by `seconds`, since the timer can fire late: 120
    // frames in 10.05 seconds give 11.94. The frame that starts the measure is already counted and
    // so left out.
    const Start start{std::chrono::steady_clock::now(), CpuSeconds(), preview->PaintedFrames()};
    QTimer::singleShot(seconds * 1000, preview, [start, preview] {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count();
      const double cpu = CpuSeconds() - start.cpu;
      const auto frames = static_cast<double>(preview->PaintedFrames() - start.painted);
      std::printf("live-seconds %.2f\nframes-painted-per-second %.2f\ncpu-percent-of-one-core %.1f\n", wall,
                  frames / wall, 100.0 * cpu / wall);
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  };
  // With a camera the measure starts at the first painted frame (live view running); without one at once.
  if (app.Shell().CurrentCamera() == nullptr) {
    begin();
    return;
  }
  auto started = std::make_shared<bool>(false);
  preview->SetFramePaintedHook([started, begin](std::uint64_t) {
    // The exchange returns the former value, so the first frame passes and later ones stop here.
    if (std::exchange(*started, true)) return;
    begin();
  });
}

void TakeScreenshot(CLUMApp& app, const std::string& file) {
  CLUMDlg* main = app.MainWindow();
  app.ShowSettingsPage(app.CameraPage());
  DlgProps* settings = app.SettingsWindow();
  // Side by side, tops aligned, as a user would arrange them.
  settings->move(main->frameGeometry().right() + 16, main->y());
  constexpr std::uint64_t kFramesBeforePicture = 5;
  main->Preview()->SetFramePaintedHook([main, settings, file](std::uint64_t painted) {
    // Equality makes this run once: the grab may itself paint a newer frame, which calls the hook
    // again with 6.
    if (painted != kFramesBeforePicture) return;
    // After the paint that called us: the grab repaints the window itself.
    QTimer::singleShot(0, main, [main, settings, file] {
      const QPixmap left = main->grab();
      const QPixmap right = settings->grab();
      constexpr int kMargin = 16;
      // Three margins across and two down: pictures 600 and 400 wide make one of 1048.
      QImage picture(left.width() + right.width() + 3 * kMargin, std::max(left.height(), right.height()) + 2 * kMargin,
                     QImage::Format_RGB32);
      picture.fill(QColor(236, 238, 242));
      QPainter painter(&picture);
      painter.drawPixmap(kMargin, kMargin, left);
      painter.drawPixmap(2 * kMargin + left.width(), kMargin, right);
      painter.end();
      const bool saved = picture.save(QString::fromStdString(file), "PNG");
      std::printf("%s %s\n", saved ? "screenshot" : "cannot write", file.c_str());
      std::fflush(stdout);
      QCoreApplication::exit(saved ? 0 : 3);
    });
  });
}

int RunBareWindow(std::int64_t startNs) {
  BareWindow window(startNs);
  window.resize(DialogUnits(window.font()).Size(236, 238));
  window.show();
  // The window's first paint ends this loop, and its exit code is returned.
  return QApplication::exec();
}

}  // namespace lum::ui
