// A timed series as LUM runs it (series window, a progress window per frame, precise Qt timers) on a
// virtual camera, on the offscreen platform: the error of each pause between the end of one picture and
// the start of the next against the interval (median and worst), resident memory and open descriptors
// after the first and the last frame, and the temporary files left behind. The reference of the pauses is
// the interval itself. The time per frame of the whole series is set against single pictures of the Shoot
// command taken before it in the same run (with interval 0 the two should match).
//
//   series_bench [frames (60)] [interval in seconds (1)] [folder for the pictures]

#include <unistd.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "camera/camera.h"
#include "core/file_naming.h"
#include "core/save_page_state.h"
#include "core/shoot_command.h"
#include "platform/window.h"
#include "ui/message_pump.h"
#include "ui/qt_services.h"
#include "ui/shooting_windows.h"
#include "virtual/virtual_camera.h"

namespace {

// Message boxes would wait for a person: they are printed instead.
class BenchServices : public lum::ui::QtServices {
 public:
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "series_bench: %s\n", text.c_str()); }
};

class IgnoringWindow : public platform::Window {
 public:
  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count - 1;  // the iterator's own
}

int TemporaryFiles(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("tmp", 0) == 0) ++count;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  const int interval = argc > 2 ? std::atoi(argv[2]) : 1;
  std::string base = (std::filesystem::temp_directory_path() / "lum-series-bench-XXXXXX").string();
  if (::mkdtemp(base.data()) == nullptr) return 1;
  const std::filesystem::path root(base);
  const std::filesystem::path pictures = argc > 3 ? std::filesystem::path(argv[3]) : root / "pictures";
  // A temporary folder of its own, to count what is left in it.
  std::filesystem::create_directories(root / "tmp");
  ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication application(argc, argv);
  lum::ui::QtMessagePump pump;
  BenchServices services;
  vcam::CameraSpec spec;
  for (auto& [value, size] : spec.pictureSizes) size = {2592, 1944};
  vcam::Attach(spec);
  ListDevices devices;
  devices.Refresh();
  const HWND window = platform::RegisterWindow(std::make_shared<IgnoringWindow>());
  CamCtrl* camera = devices.Count() > 0 ? devices.Get(0) : nullptr;
  if (camera == nullptr || !camera->Connect(window)) {
    std::fprintf(stderr, "series_bench: cannot connect the virtual camera\n");
    return 1;
  }

  lum::SavePageState state = lum::OpeningSaveState(pictures.string());
  state.useSaveDialog = lum::kUnchecked;
  state.autoShoot = lum::kChecked;
  state.frames = frames;
  state.seconds = interval;
  lum::FileNamer namer;
  namer.Compose(state);
  lum::ui::QtShootingWindows windows(services, nullptr);
  lum::ShootCommand command(services, windows);
  const std::optional<lum::SeriesParameters> parameters = lum::FillSeriesParameters(state, namer.Preview(state));

  // The reference: single pictures of the Shoot command, into a folder of their own.
  lum::SavePageState single = lum::OpeningSaveState((root / "single").string());
  single.useSaveDialog = lum::kUnchecked;
  lum::FileNamer singleNamer;
  singleNamer.Compose(single);
  std::vector<double> singles;
  for (int i = 0; i < 5; ++i) {
    const double start = bench::WallSeconds();
    command.Run([camera] { return camera; }, single, singleNamer, singleNamer.Preview(single));
    singles.push_back(bench::WallSeconds() - start);
  }

  const double seriesStart = bench::WallSeconds();
  std::vector<double> starts;
  std::vector<double> ends;
  int failed = 0;
  double rssFirst = 0, rssTenth = 0, rssLast = 0;
  int fdsFirst = 0, fdsLast = 0;
  windows.RunSeries(*parameters, [&] {
    starts.push_back(bench::WallSeconds());
    const lum::FrameResult result = command.ShootFrame([camera] { return camera; }, state, namer);
    ends.push_back(bench::WallSeconds());
    if (result != lum::FrameResult::kCaptured) ++failed;
    if (ends.size() == 1) {
      rssFirst = ResidentMegabytes();
      fdsFirst = OpenDescriptors();
    }
    if (ends.size() == 10) rssTenth = ResidentMegabytes();
    rssLast = ResidentMegabytes();
    fdsLast = OpenDescriptors();
    return result;
  });

  const double seriesTime = bench::WallSeconds() - seriesStart;
  // The pause after a frame is the interval; with an interval of 0 the next frame starts at once.
  const double pause = interval;
  std::vector<double> errors;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) errors.push_back(std::abs(starts[i + 1] - ends[i] - pause));
  std::vector<double> captures;
  for (std::size_t i = 0; i < starts.size(); ++i) captures.push_back(ends[i] - starts[i]);
  int written = 0;
  if (std::filesystem::exists(pictures)) {
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(pictures)) ++written;
  }
  const int leftOver = TemporaryFiles(root / "tmp");

  std::printf("Series of %d frames, interval %d s (%zu taken, %d failed, %d files written):\n", frames, interval,
              starts.size(), failed, written);
  std::printf("  capture time per frame, median: %.1f ms\n", bench::Median(captures) * 1e3);
  const double perFrame = starts.empty() ? 0.0 : seriesTime / static_cast<double>(starts.size());
  std::printf("  whole series per frame: %.1f ms; a single Shoot, median of %zu: %.1f ms; ratio %.2f\n",
              perFrame * 1e3, singles.size(), bench::Median(singles) * 1e3, perFrame / bench::Median(singles));
  std::printf("  pause error, median: %.2f ms, worst: %.2f ms (pause %.0f ms)\n", bench::Median(errors) * 1e3,
              errors.empty() ? 0.0 : *std::max_element(errors.begin(), errors.end()) * 1e3, pause * 1e3);
  std::printf("  resident memory after frame 1: %.1f MB, after frame 10: %.1f MB, after frame %zu: %.1f MB\n", rssFirst,
              rssTenth, ends.size(), rssLast);
  std::printf("  open descriptors after frame 1: %d, after frame %zu: %d\n", fdsFirst, ends.size(), fdsLast);
  std::printf("  temporary files left: %d\n", leftOver);
  camera->Disconnect();
  platform::UnregisterWindow(window);
  std::error_code ignored;
  if (argc <= 3) std::filesystem::remove_all(root, ignored);
  return failed == 0 && leftOver == 0 ? 0 : 1;
}
