// Ends a program that uses a virtual camera in each of the ways a program may end, with the camera still
// connected, its live view running and controls bound, none of which may crash (nor, in the sanitizer
// builds, report anything):
//
//   lum_exit_orders sdk      the SDK alone, started and never finished
//   lum_exit_orders leaked   a device list that is never destroyed
//   lum_exit_orders static   a device list destroyed with the static objects, after the main thread's own
//   lum_exit_orders late     a device list destroyed after the SDK's static state has gone
//   lum_exit_orders exit     std::exit with the device list on the stack
//
// Each mode returns (or exits) with 0 once its camera is live; whatever goes wrong after that shows as a
// crash, a sanitizer report or a hang.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "camera/camera.h"
#include "catalog/properties.h"
#include "platform/message_loop.h"
#include "platform/recording_window.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

// Outside the anonymous namespace, so that the store of the pointer is kept: the list stays reachable, as
// in a program that keeps it until the end.
ListDevices* leakedDevices = nullptr;

namespace {

constexpr std::uint16_t kImageSize = catalog::prop::ImageSize;
constexpr std::uint16_t kZoomPosition = catalog::prop::ZoomPosition;
constexpr std::chrono::seconds kPatience{20};

// Built before the SDK's state, so destroyed after it.
std::unique_ptr<ListDevices> lateDevices;

// Windows of the main thread, as a program has them; never unregistered.
struct Windows {
  HWND events;
  HWND preview;
  HWND combo;
  HWND slider;
  std::shared_ptr<platform::ReferencePreview> previewWindow;
};

Windows MakeWindows() {
  Windows windows{};
  windows.events = platform::RegisterWindow(std::make_shared<platform::RecordingWindow>());
  windows.previewWindow = std::make_shared<platform::ReferencePreview>();
  windows.preview = platform::RegisterWindow(windows.previewWindow);
  windows.combo = platform::RegisterWindow(std::make_shared<platform::ReferenceComboBox>());
  windows.slider = platform::RegisterWindow(std::make_shared<platform::ReferenceTrackbar>());
  return windows;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "failed: %s\n", what);
  return false;
}

// Connects the first camera of the list, binds two controls and waits for live view to paint.
bool MakeLive(ListDevices& devices, const Windows& windows) {
  devices.Refresh();
  if (devices.Count() == 0) return Fail("no camera listed");
  CamCtrl& camera = *devices.Get(0);
  if (!camera.Connect(windows.events)) return Fail("connect");
  if (!camera.BindToComboBox(kImageSize, windows.combo)) return Fail("bind the combo box");
  if (!camera.BindToSlider(kZoomPosition, windows.slider)) return Fail("bind the slider");
  if (!camera.StartPreview(windows.preview)) return Fail("start live view");
  if (!windows.previewWindow->WaitForFrames(2, kPatience)) return Fail("no live view frame");
  return true;
}

prResponse OnEvent(prHandle, prContext, void*) { return prOK; }
prResponse OnFrame(prHandle, prContext, std::uint32_t, void*) { return prOK; }

bool SdkOnly() {
  // The main thread's message queue is in use, as in any program with windows.
  const Windows windows = MakeWindows();
  if (PR_StartSDK() != prOK) return Fail("start the SDK");
  std::uint32_t size = 0;
  PR_GetDeviceList(&size, nullptr);
  std::vector<std::uint8_t> list(size);
  if (size < 4 + sizeof(prDeviceInfoTable) || PR_GetDeviceList(&size, list.data()) != prOK)
    return Fail("list the camera");
  prDeviceInfoTable table{};
  std::memcpy(&table, list.data() + 4, sizeof table);
  prHandle camera = 0;
  if (PR_CreateCameraObject(&table, &camera) != prOK || PR_ConnectCamera(camera) != prOK) return Fail("connect");
  if (PR_SetEventCallBack(camera, nullptr, OnEvent) != prOK || PR_InitiateReleaseControl(camera) != prOK ||
      PR_RC_StartViewFinder(camera, nullptr, OnFrame) != prOK)
    return Fail("release control and view finder");
  return true;
}

bool Run(const char* name) {
  const std::string_view mode(name);
  if (mode == "sdk") return SdkOnly();
  const Windows windows = MakeWindows();
  if (mode == "leaked") {
    leakedDevices = new ListDevices;  // never deleted: the point of this mode
    return MakeLive(*leakedDevices, windows);
  }
  if (mode == "static") {
    static ListDevices devices;
    return MakeLive(devices, windows);
  }
  if (mode == "late") {
    lateDevices = std::make_unique<ListDevices>();
    return MakeLive(*lateDevices, windows);
  }
  if (mode == "exit") {
    ListDevices devices;
    if (!MakeLive(devices, windows)) return false;
    std::printf("%s: camera live, ending the program\n", name);
    std::fflush(stdout);
    std::exit(0);
  }
  return Fail("unknown mode");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s sdk|leaked|static|late|exit\n", argv[0]);
    return 2;
  }
  vcam::Attach();
  if (!Run(argv[1])) return 1;
  std::printf("%s: camera live, ending the program\n", argv[1]);
  return 0;
}
