// A burst of 45 property descriptions (what binding a page of controls costs) while live view runs at
// 15 frames/s, against the same burst without live view, measured in the same run.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_camera.h"
#include "bench_util.h"
#include "catalog/properties.h"
#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

int main() {
  PR_StartSDK();
  vcam::CameraSpec spec;
  spec.framesPerSecond = 15;
  const auto camera = vcam::Attach(spec);
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  if (handle == 0) {
    std::fprintf(stderr, "property_burst_bench: cannot connect the virtual camera\n");
    return 1;
  }
  auto burst = [&] {
    for (int i = 0; i < 45; ++i) {
      std::uint32_t bytes = 0;
      PR_GetDevicePropDesc(handle, catalog::prop::WhiteBalance, &bytes, nullptr);
    }
  };
  const double idle = bench::MedianSeconds(9, burst);
  PR_RC_StartViewFinder(handle, nullptr, [](prHandle, prContext, std::uint32_t, void*) { return prResponse{0}; });
  const double live = bench::MedianSeconds(9, burst);
  PR_RC_TermViewFinder(handle);
  PR_DestroyCameraObject(handle);
  PR_FinishSDK();
  std::printf("45 property descriptions, median of 9 bursts:\n");
  std::printf("  while live view runs at 15 frames/s: %.2f ms\n", live * 1e3);
  std::printf("  reference, without live view:        %.2f ms\n", idle * 1e3);
  std::printf("  ratio: %.2f\n", live / idle);
  return 0;
}
