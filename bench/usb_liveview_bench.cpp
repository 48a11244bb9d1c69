// Live view over an emulated USB camera (umockdev, through libusb) against the same camera on the
// loopback, in the same run: frames painted per second into a preview window through the library's
// ViewFinder (decode, fit, draw) and the process CPU, at the camera's nominal 15 frames/s and unpaced.
//
// The emulated camera runs in this process: the CPU figure of the USB run holds both ends of the emulated
// link (the libusb host and the usbdevfs device answering it through umockdev's socket).
//
//   usb_liveview_bench

#include <atomic>
#include <thread>

#include "bench_camera.h"
#include "bench_util.h"
#include "common/last_error.h"
#include "imaging/view_finder.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "prsdk/prsdk.h"
#include "usb/emulator/emulated_camera.h"
#include "virtual/virtual_camera.h"

using camera::LastError;
using camera::ViewFinder;

namespace {

constexpr double kStreamSeconds = 4.0;

struct StreamFigures {
  double framesPerSecond = 0;
  double cpuShare = 0;  // of one core
};

StreamFigures Stream(const std::shared_ptr<vcam::VirtualCamera>& camera, HWND preview,
                     platform::ReferencePreview& window) {
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  LastError lastError;
  ViewFinder viewFinder(lastError);
  if (handle == 0 || !viewFinder.Start(preview, handle)) std::fprintf(stderr, "live view did not start\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm up
  const std::uint64_t startCount = window.FrameCount();
  const double startWall = bench::WallSeconds();
  const double startCpu = bench::CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(kStreamSeconds));
  const double wall = bench::WallSeconds() - startWall;
  const double cpu = bench::CpuSeconds() - startCpu;
  const std::uint64_t painted = window.FrameCount() - startCount;
  viewFinder.Stop();
  PR_DestroyCameraObject(handle);
  camera->Unplug();
  return {static_cast<double>(painted) / wall, cpu / wall};
}

}  // namespace

int main(int, char** argv) {
  usbemu::RestartWithPreload(argv);
  if (const std::string why = usbemu::Unavailable(); !why.empty()) {
    std::fprintf(stderr, "usb_liveview_bench: %s\n", why.c_str());
    return 1;
  }
  auto window = std::make_shared<platform::ReferencePreview>(RECT{0, 0, 640, 480});
  const HWND preview = platform::RegisterWindow(window);
  PR_StartSDK();

  std::printf("Live view, 320x240 frames painted into a 640x480 preview through ViewFinder, %.0f s each:\n",
              kStreamSeconds);
  for (const int framesPerSecond : {15, 1000}) {
    vcam::CameraSpec spec;
    spec.framesPerSecond = framesPerSecond;
    const StreamFigures loopback = Stream(vcam::Attach(spec), preview, *window);
    const StreamFigures usb = Stream(usbemu::Attach(spec), preview, *window);
    std::printf("  camera %s:\n", framesPerSecond == 15 ? "at its nominal 15 frames/s" : "unpaced");
    std::printf("    loopback:     %6.1f frames/s, process CPU %5.1f %% of one core\n", loopback.framesPerSecond,
                loopback.cpuShare * 100);
    std::printf("    emulated USB: %6.1f frames/s, process CPU %5.1f %% of one core\n", usb.framesPerSecond,
                usb.cpuShare * 100);
    std::printf("    ratio (USB / loopback): frames %.2f, CPU per frame %.2f\n",
                usb.framesPerSecond / loopback.framesPerSecond,
                (usb.cpuShare / usb.framesPerSecond) / (loopback.cpuShare / loopback.framesPerSecond));
  }
  PR_FinishSDK();
  platform::UnregisterWindow(preview);
  return 0;
}
