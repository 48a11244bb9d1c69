// The live-view aids (histogram, rule-of-thirds grid, magnifier) against none, in one run, alternating so
// that both see the same state of the machine.
//
// 1. Painting one frame into the preview (PreviewArea on the offscreen platform, the main window's preview
//    size): the median time of a synchronous repaint of a 640x480 frame, aids off against each setting.
// 2. Live view from a virtual camera at 640x480 and 30 frames/s through the camera library (CamCtrl) into
//    the preview, as LUM runs it: frames painted per second and the process's CPU (getrusage) in blocks of
//    a few seconds, the settings taking turns; medians per setting and the ratios to aids off. The process
//    CPU includes the virtual camera itself (rendering and encoding each frame), the same in every block.
//
//   liveview_aids_bench [rounds] [seconds per block]      defaults: 5, 3

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_util.h"
#include "camera/camera.h"
#include "platform/dib.h"
#include "platform/window.h"
#include "ui/adapters/preview_area.h"
#include "ui/dialog_units.h"
#include "ui/message_pump.h"
#include "virtual/scene_renderer.h"
#include "virtual/virtual_camera.h"

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

struct Setting {
  const char* name;
  bool histogram;
  bool grid;
  lum::Magnification magnifier;
};
// The magnifier at 4×, its most scaling.
const Setting kSettings[] = {
    {"aids off", false, false, lum::Magnification::kOff},
    {"histogram + grid", true, true, lum::Magnification::kOff},
    {"all three (magnifier 4x)", true, true, lum::Magnification::kFourTimes},
};

void Apply(lum::ui::PreviewArea& preview, const Setting& setting) {
  preview.SetHistogramShown(setting.histogram);
  preview.SetGridShown(setting.grid);
  preview.SetMagnifier(setting.magnifier);
}

// The scene as the worker hands it over: a bottom-up BGR DIB.
std::vector<std::uint8_t> SceneDib() {
  const vcam::RgbImage scene = vcam::RenderScene(kWidth, kHeight, 100, {});
  const std::size_t stride = platform::DibStride(kWidth);
  std::vector<std::uint8_t> dib(stride * kHeight);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    const std::uint8_t* from = scene.pixels.data() + std::size_t{y} * kWidth * 3;
    std::uint8_t* to = dib.data() + (kHeight - 1 - y) * stride;
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return dib;
}

// A histogram such as the worker counts for the scene.
platform::LumaHistogram SceneHistogram(const std::vector<std::uint8_t>& dib) {
  platform::LumaHistogram histogram;
  const std::size_t stride = platform::DibStride(kWidth);
  for (std::uint32_t y = 0; y < kHeight; y += 4) {
    for (std::uint32_t x = 0; x < kWidth; x += 4) {
      const std::uint8_t* p = dib.data() + y * stride + 3 * x;
      ++histogram.bins[(7471u * p[0] + 38470u * p[1] + 19595u * p[2] + 32768u) >> 16];
      ++histogram.samples;
    }
  }
  return histogram;
}

void ProcessEventsFor(double seconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < seconds * 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const double block = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 3.0;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  lum::ui::QtMessagePump pump;

  lum::ui::PreviewArea preview;
  const lum::ui::DialogUnits du(preview.font());
  preview.resize(du.Size(222, 150));  // the preview of the main window as it opens
  preview.show();
  QApplication::processEvents();
  RECT client{};
  platform::GetClientRect(preview.Handle(), &client);

  // 1. One frame's paint.
  const auto dib = SceneDib();
  const auto histogram = SceneHistogram(dib);
  const auto header = platform::DibHeader24(kWidth, kHeight);
  const int fittedHeight = client.right * static_cast<int>(kHeight) / static_cast<int>(kWidth);
  const RECT dest{0, (client.bottom - fittedHeight) / 2, client.right, (client.bottom + fittedHeight) / 2};
  std::map<std::string, std::vector<double>> paint;
  for (int run = 0; run < 200; ++run) {
    for (const Setting& setting : kSettings) {
      Apply(preview, setting);
      platform::DrawDib(preview.Handle(), header, dib.data(), dest, setting.histogram ? &histogram : nullptr);
      const double start = bench::WallSeconds();
      preview.repaint();
      paint[setting.name].push_back(bench::WallSeconds() - start);
    }
  }
  const double paintOff = bench::Median(paint[kSettings[0].name]);
  std::printf("Painting one 640x480 frame into a %dx%d preview (offscreen raster, median of 200 each, alternating):\n",
              client.right, client.bottom);
  for (const Setting& setting : kSettings) {
    const double median = bench::Median(paint[setting.name]);
    std::printf("  %-26s %.3f ms   ratio to aids off %.2f\n", setting.name, median * 1e3, median / paintOff);
  }

  // 2. Live view through the camera library.
  vcam::CameraSpec spec;
  spec.frameWidth = kWidth;
  spec.frameHeight = kHeight;
  spec.framesPerSecond = 30;
  vcam::Attach(spec);
  ListDevices devices;
  devices.Refresh();
  CamCtrl* camera = devices.Count() > 0 ? devices.Get(0) : nullptr;
  if (camera == nullptr || !camera->Connect(nullptr) || !camera->StartPreview(preview.Handle())) {
    std::fprintf(stderr, "liveview_aids_bench: cannot start live view of the virtual camera\n");
    return 1;
  }
  ProcessEventsFor(1.0);  // warm up
  std::map<std::string, std::vector<double>> rates, cpus;
  for (int round = 0; round < rounds; ++round) {
    for (const Setting& setting : kSettings) {
      Apply(preview, setting);
      ProcessEventsFor(0.3);  // the new setting settles
      const std::uint64_t painted = preview.PaintedFrames();
      const double wall = bench::WallSeconds();
      const double cpu = bench::CpuSeconds();
      ProcessEventsFor(block);
      const double elapsed = bench::WallSeconds() - wall;
      rates[setting.name].push_back(static_cast<double>(preview.PaintedFrames() - painted) / elapsed);
      cpus[setting.name].push_back((bench::CpuSeconds() - cpu) / elapsed);
    }
  }
  camera->StopPreview();
  const double rateOff = bench::Median(rates[kSettings[0].name]);
  const double cpuOff = bench::Median(cpus[kSettings[0].name]);
  std::printf("Live view, virtual camera 640x480 at 30 frames/s into the preview, %d rounds of %.0f s blocks:\n",
              rounds, block);
  for (const Setting& setting : kSettings) {
    const double rate = bench::Median(rates[setting.name]);
    const double cpu = bench::Median(cpus[setting.name]);
    std::printf("  %-26s %.2f frames painted/s, CPU %.1f %% of one core   ratios to aids off: frames %.3f, CPU %.3f\n",
                setting.name, rate, cpu * 100, rate / rateOff, cpu / cpuOff);
  }
  std::printf("  (blocks, CPU %% each:");
  for (const Setting& setting : kSettings) {
    std::printf(" %s:", setting.name);
    for (double cpu : cpus[setting.name]) std::printf(" %.1f", cpu * 100);
  }
  std::printf(")\n");
  return 0;
}
