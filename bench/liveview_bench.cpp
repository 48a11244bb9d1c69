// Live-view frames from a virtual camera at 640x480 through the SDK's view finder: the frame rate it
// sustains when not paced, and the process CPU while it streams at its nominal 30 frames/s. The reference
// is libjpeg-turbo encoding the same picture alone, measured in the same run.

#include <atomic>
#include <cstring>
#include <thread>

#include "bench_camera.h"
#include "bench_util.h"
#include "prsdk/prsdk.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"
#include "virtual/virtual_camera.h"

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

prResponse OnFrame(prHandle, prContext context, std::uint32_t, void*) {
  ++*static_cast<std::atomic<int>*>(context);
  return 0;
}

// Streams for `seconds` and returns {frames per second, CPU share of one core}.
std::pair<double, double> Stream(int framesPerSecond, double seconds) {
  vcam::CameraSpec spec;
  spec.frameWidth = kWidth;
  spec.frameHeight = kHeight;
  spec.framesPerSecond = framesPerSecond;
  const auto camera = vcam::Attach(spec);
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  std::atomic<int> frames{0};
  PR_RC_StartViewFinder(handle, &frames, OnFrame);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // warm up
  const int startFrames = frames;
  const double startWall = bench::WallSeconds();
  const double startCpu = bench::CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = bench::WallSeconds() - startWall;
  const double cpu = bench::CpuSeconds() - startCpu;
  const int counted = frames - startFrames;
  PR_RC_TermViewFinder(handle);
  PR_DestroyCameraObject(handle);
  camera->Unplug();
  return {counted / wall, cpu / wall};
}

}  // namespace

int main() {
  PR_StartSDK();
  const auto [maxRate, maxCpu] = Stream(1000, 3.0);
  const auto [nominalRate, nominalCpu] = Stream(30, 3.0);
  PR_FinishSDK();

  const auto picture = vcam::RenderScene(kWidth, kHeight, 100, {});
  const double encode = bench::MedianSeconds(50, [&] { vcam::EncodeJpeg(picture, 80); });
  const double render = bench::MedianSeconds(50, [&] { vcam::RenderScene(kWidth, kHeight, 100, {}); });

  std::printf("Virtual camera live view at %ux%u through PR_RC_StartViewFinder:\n", kWidth, kHeight);
  std::printf("  unpaced: %.0f frames/s, process CPU %.0f %% of one core\n", maxRate, maxCpu * 100);
  std::printf("  paced at 30 frames/s: %.1f frames/s, process CPU %.1f %% of one core\n", nominalRate,
              nominalCpu * 100);
  std::printf("  reference, libjpeg-turbo encode of the same picture: %.2f ms (%.0f frames/s); scene render %.2f ms\n",
              encode * 1e3, 1 / encode, render * 1e3);
  std::printf("  ratio (time per delivered frame, unpaced / encode alone): %.2f\n", (1 / maxRate) / encode);
  return 0;
}
