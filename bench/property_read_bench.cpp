// What reading the camera's settings costs through the camera library (CamCtrl::DescribeProperty, as
// `lumctl get` and the bound controls read them): the camera's transactions per setting, and the time
// against the bare SDK call that asks the camera for the same descriptions, in the same run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_camera.h"
#include "bench_util.h"
#include "camera/camera.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "virtual/virtual_camera.h"

namespace {

// The transactions a settings read may cause (the event thread's own polls are left out).
int Questions(const vcam::VirtualCamera& camera) {
  int count = 0;
  for (const std::uint16_t code : {ptp::op::GetDeviceInfo, ptp::op::GetDevicePropDesc, ptp::op::GetDevicePropValue,
                                   ptp::op::CanonGetChangedReleaseParams}) {
    count += camera.OperationCount(code);
  }
  return count;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("lum-property-read-bench-" + std::to_string(::getpid()));
  fs::create_directories(home);
  fs::copy_file(fs::path(LUM_SOURCE_DIR) / "camera/properties/props.xml", home / "props.xml",
                fs::copy_options::overwrite_existing);
  ::setenv("LUM_HOME", home.c_str(), 1);
  ::setenv("LUM_USB", "0", 1);
  int status = 0;
  {
    // One camera read through the library, a second of the same model through the bare SDK.
    const auto camera = vcam::Attach();
    const auto reference = vcam::Attach();
    ListDevices devices;
    devices.Refresh();
    CamCtrl* control = devices.Count() > 0 ? devices.Get(0) : nullptr;
    if (control == nullptr || control->InternalName() != camera->InternalName() || !control->Connect(nullptr)) {
      std::fprintf(stderr, "property_read_bench: cannot connect the virtual camera\n");
      status = 1;
    } else {
      std::vector<std::uint16_t> described;
      CamCtrl::PropertyText text;
      for (const std::uint16_t code : CamCtrl::DefinedProperties()) {
        if (control->DescribeProperty(code, text)) described.push_back(code);
      }
      const int before = Questions(*camera);
      for (const std::uint16_t code : described) control->DescribeProperty(code, text);
      const int questions = Questions(*camera) - before;

      const double library = bench::MedianSeconds(9, [&] {
        for (const std::uint16_t code : described) control->DescribeProperty(code, text);
      });
      // The bare SDK: each description asked once, its size and bytes from one question.
      const prHandle handle = bench::ConnectVirtualCamera(*reference);
      const double bare = bench::MedianSeconds(9, [&] {
        for (const std::uint16_t code : described) {
          std::vector<std::uint8_t> bytes(4096);
          std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
          PR_GetDevicePropDesc(handle, code, &size, bytes.data());
        }
      });
      PR_DestroyCameraObject(handle);
      std::printf("%zu settings the camera describes, read through the camera library:\n", described.size());
      std::printf("  the camera's transactions: %d, %.2f a setting (goal: at most 1)\n", questions,
                  described.empty() ? 0.0 : static_cast<double>(questions) / static_cast<double>(described.size()));
      std::printf("  median time of a read of all of them: %.2f ms\n", library * 1e3);
      std::printf("  reference, the bare SDK asking each description once: %.2f ms\n", bare * 1e3);
      std::printf("  ratio: %.2f\n", library / bare);
    }
  }
  vcam::UnplugAll();
  fs::remove_all(home);
  return status;
}
