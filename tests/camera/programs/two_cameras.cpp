// Lists two virtual cameras through the camera library, connects both, writes and prints their device
// reports and disconnects them; the log of the run and the reports stay in the output folder.
//
//   lum_two_cameras <output folder>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "camera/camera.h"
#include "platform/codepage.h"
#include "platform/recording_window.h"
#include "platform/window.h"
#include "virtual/virtual_camera.h"

namespace {

// The report as the terminal shows it: UTF-8 with LF line ends.
std::string Printable(const std::filesystem::path& report) {
  std::ifstream in(report, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text;
  for (const char c : platform::Cp1251ToUtf8(bytes.str())) {
    if (c != '\r') text += c;
  }
  return text;
}

int Run(const std::filesystem::path& folder) {
  // Whatever looks for the program folder finds the output folder.
  setenv("LUM_HOME", folder.c_str(), 1);
  for (const std::u16string serial : {u"TWO00001", u"TWO00002"}) {
    vcam::CameraSpec spec;
    spec.serial = serial;
    vcam::Attach(spec);
  }

  // Camera events would be posted to this window of the main thread.
  auto events = std::make_shared<platform::RecordingWindow>();
  const HWND window = platform::RegisterWindow(events);
  int failures = 0;
  {
    ListDevices devices(platform::Utf8ToWide((folder / "main.log").string()).c_str(), 0);
    devices.Refresh();
    std::printf("%u camera(s)\n", devices.Count());
    if (devices.Count() != 2) ++failures;

    for (std::uint32_t i = 0; i < devices.Count(); ++i) {
      CamCtrl& camera = *devices.Get(i);
      if (!camera.Connect(window)) {
        std::printf("camera %u: connect failed\n", i + 1);
        ++failures;
      }
    }
    for (std::uint32_t i = 0; i < devices.Count(); ++i) {
      const auto report = folder / ("info-" + std::to_string(i + 1) + ".txt");
      const bool whole = devices.Get(i)->PrintFullInfo(platform::Utf8ToWide(report.string()).c_str());
      std::printf("---- camera %u: %s%s\n%s\n", i + 1, report.c_str(), whole ? "" : " (incomplete)",
                  Printable(report).c_str());
      if (!whole) ++failures;
    }
    for (std::uint32_t i = 0; i < devices.Count(); ++i) {
      CamCtrl& camera = *devices.Get(i);
      // Without live view the disconnect reports its stop as failed; the camera must be down all the same.
      camera.Disconnect();
      if (camera.IsValid()) {
        std::printf("camera %u: still has its camera object\n", i + 1);
        ++failures;
      }
    }
  }
  platform::UnregisterWindow(window);
  vcam::UnplugAll();
  std::printf("log: %s\n%s\n", (folder / "main.log").c_str(), failures == 0 ? "done" : "FAILED");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return Run(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    return 1;
  }
}
