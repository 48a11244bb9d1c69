// The session as real PowerShots need it, over an emulated USB camera, against the direct start in the same
// run (0x9008 and DeviceInfo only, events from the interrupt pipe):
//   1. connect to the first live-view frame (create, connect, release control, view finder, first frame);
//   2. an idle connected camera, live view off: the process's CPU share (the emulated camera runs in this
//      process too) over a few seconds;
//   3. the delay from an event the camera raises (a property it changes itself) to the library's event
//      callback: median and worst.
// Each figure is printed for both starts with the ratio of the new one to the direct one.
//
//   usb_session_bench [seconds idle]

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "bench_camera.h"
#include "bench_util.h"
#include "core/sdk_settings.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "usb/emulator/emulated_camera.h"

namespace {

using Start = sdkcore::ReleaseControlStart;
using Clock = std::chrono::steady_clock;

constexpr int kConnectRuns = 7;
constexpr int kEvents = 40;

struct FirstFrame {
  std::mutex mutex;
  std::condition_variable arrived;
  bool seen = false;

  static prResponse Callback(prHandle, prContext context, std::uint32_t, void*) {
    auto& self = *static_cast<FirstFrame*>(context);
    std::lock_guard lock(self.mutex);
    self.seen = true;
    self.arrived.notify_all();
    return 0;
  }
  bool Wait() {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return seen; });
  }
};

// Times each property-changed event from the moment the camera raised it.
struct EventClock {
  std::mutex mutex;
  std::condition_variable arrived;
  Clock::time_point raised;
  std::vector<double> delays;
  bool waiting = false;

  static prResponse Callback(prHandle, prContext context, void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    if ((bytes[6] | bytes[7] << 8) != prEVENT_RC_PROP_CHANGED) return 0;
    auto& self = *static_cast<EventClock*>(context);
    std::lock_guard lock(self.mutex);
    if (!self.waiting) return 0;
    self.delays.push_back(std::chrono::duration<double>(Clock::now() - self.raised).count());
    self.waiting = false;
    self.arrived.notify_all();
    return 0;
  }
};

int Fail(const char* what) {
  std::fprintf(stderr, "usb_session_bench: %s\n", what);
  return 1;
}

// Seconds from creating the camera object to its first live-view frame.
double ConnectToFirstFrame(const vcam::VirtualCamera& camera) {
  const double start = bench::WallSeconds();
  const prHandle handle = bench::ConnectVirtualCamera(camera);
  if (handle == 0) return -1;
  FirstFrame frame;
  double seconds = -1;
  if (PR_RC_StartViewFinder(handle, &frame, FirstFrame::Callback) == prOK && frame.Wait()) {
    seconds = bench::WallSeconds() - start;
  }
  PR_RC_TermViewFinder(handle);
  PR_DestroyCameraObject(handle);
  return seconds;
}

struct IdleFigures {
  double cpuShare = 0;  // of one core
  double medianDelay = 0;
  double worstDelay = 0;
};

IdleFigures Idle(vcam::VirtualCamera& camera, double seconds) {
  IdleFigures figures;
  const prHandle handle = bench::ConnectVirtualCamera(camera);
  if (handle == 0) return figures;
  EventClock clock;
  PR_SetEventCallBack(handle, &clock, EventClock::Callback);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the start's own traffic is over

  const double wall = bench::WallSeconds();
  const double cpu = bench::CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  figures.cpuShare = (bench::CpuSeconds() - cpu) / (bench::WallSeconds() - wall);

  // Events at irregular moments, so that they fall anywhere between two polls.
  std::srand(7);
  for (int i = 0; i < kEvents; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + std::rand() % 90));
    {
      std::lock_guard lock(clock.mutex);
      clock.waiting = true;
      clock.raised = Clock::now();
    }
    camera.ChangeProperty(ptp::prop::WhiteBalance, i % 2 == 0 ? 1 : 2);
    std::unique_lock lock(clock.mutex);
    clock.arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !clock.waiting; });
    clock.waiting = false;
  }
  {
    std::lock_guard lock(clock.mutex);
    figures.medianDelay = bench::Median(clock.delays);
    figures.worstDelay = clock.delays.empty() ? 0 : *std::max_element(clock.delays.begin(), clock.delays.end());
  }
  PR_ClearEventCallBack(handle);
  PR_DestroyCameraObject(handle);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  usbemu::RestartWithPreload(argv);
  if (const std::string why = usbemu::Unavailable(); !why.empty()) return Fail(why.c_str());
  const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  setenv("LUM_VIRTUAL_CAMERAS", "", 1);
  if (PR_StartSDK() != prOK) return Fail("the SDK does not start");
  vcam::CameraSpec spec = vcam::ModelSpecs().front();
  auto camera = usbemu::Attach(spec);
  if (!camera) return Fail("no emulated camera");

  // 1. Alternately, so that both see the same machine.
  std::vector<double> connectNew, connectDirect;
  for (int run = 0; run < kConnectRuns; ++run) {
    for (const Start start : {Start::kAsRealCamerasNeed, Start::kDirect}) {
      sdkcore::SetReleaseControlStartMode(start);
      const double seconds = ConnectToFirstFrame(*camera);
      if (seconds < 0) return Fail("no first frame");
      (start == Start::kDirect ? connectDirect : connectNew).push_back(seconds);
    }
  }
  const double newConnect = bench::Median(connectNew);
  const double directConnect = bench::Median(connectDirect);
  std::printf("connect to first frame: %.1f ms (real-camera start), %.1f ms (direct start), ratio %.2f\n",
              newConnect * 1e3, directConnect * 1e3, newConnect / directConnect);

  // 2 and 3, and the idle CPU once more with the camera on the in-process loopback link instead of
  // emulated USB: the share of the emulated kernel and device in the USB figure.
  sdkcore::SetReleaseControlStartMode(Start::kAsRealCamerasNeed);
  const IdleFigures polled = Idle(*camera, idleSeconds);
  sdkcore::SetReleaseControlStartMode(Start::kDirect);
  const IdleFigures direct = Idle(*camera, idleSeconds);
  sdkcore::SetReleaseControlStartMode(Start::kAsRealCamerasNeed);
  camera->Unplug();
  auto loopback = vcam::Attach(spec);
  const IdleFigures polledLoopback = Idle(*loopback, idleSeconds);
  sdkcore::SetReleaseControlStartMode(Start::kDirect);
  const IdleFigures directLoopback = Idle(*loopback, idleSeconds);
  sdkcore::SetReleaseControlStartMode(Start::kAsRealCamerasNeed);
  std::printf("idle CPU, live view off: %.2f %% of a core (events polled), %.2f %% (interrupt pipe), ratio %.2f\n",
              polled.cpuShare * 100, direct.cpuShare * 100, polled.cpuShare / direct.cpuShare);
  std::printf("  the same on the loopback link: %.2f %% (polled), %.2f %% (interrupt pipe)\n",
              polledLoopback.cpuShare * 100, directLoopback.cpuShare * 100);
  std::printf("event to callback: median %.1f ms, worst %.1f ms (polled); median %.1f ms, worst %.1f ms "
              "(interrupt pipe); ratio of medians %.2f\n",
              polled.medianDelay * 1e3, polled.worstDelay * 1e3, direct.medianDelay * 1e3, direct.worstDelay * 1e3,
              polled.medianDelay / direct.medianDelay);
  PR_FinishSDK();
  return 0;
}
