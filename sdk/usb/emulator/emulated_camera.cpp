/*
 * Gives programs a handle on one emulated camera and keeps the single USB testbed that such
 * cameras plug into. The handle forwards USB-level actions, such as stalls, freezes and held
 * requests, to its usbdevfs node, and PTP-level ones, such as injected responses and property
 * changes, to the virtual camera. The testbed is made on first use and needs umockdev's preload
 * library, so a program calls RestartWithPreload before anything that reaches ProcessTestbed.
 * Attach and Unplug on that testbed end by running the settle hook, if one is set.
 */
#include "usb/emulator/emulated_camera.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/mutex.h"
#include "usb/emulator/usb_testbed.h"
#include "usb/emulator/usbdevfs_node.h"
#include "virtual/camera_device.h"

namespace usbemu {

namespace {
// Declared ahead because Unplug calls it before ProcessState, which its body needs, is defined.
void Settle(const EmulatedCamera& camera, bool plugged);
}  // namespace

// The testbed is held weakly, so a handle that outlives it does not keep it alive; the camera and
// node are shared and stay valid as long as the handle.
EmulatedCamera::EmulatedCamera(std::weak_ptr<UsbTestbed> testbed, std::shared_ptr<vcam::CameraDevice> camera,
                               std::shared_ptr<UsbdevfsNode> node, int port, std::u16string internalName)
    : testbed_(std::move(testbed)),
      camera_(std::move(camera)),
      node_(std::move(node)),
      port_(port),
      internalName_(std::move(internalName)) {}

EmulatedCamera::~EmulatedCamera() = default;

std::string EmulatedCamera::DeviceNode() const { return node_->DevNode(); }
bool EmulatedCamera::Plugged() const { return node_->Plugged(); }
void EmulatedCamera::StallNext(std::uint8_t endpoint) { node_->StallNext(endpoint); }
void EmulatedCamera::SetHeldElsewhere(bool held) { node_->SetHeldElsewhere(held); }
void EmulatedCamera::Freeze(bool frozen) { node_->Freeze(frozen); }
// Takes the same path as FaultAt but leaves the byte offset and occurrence to the node.
void EmulatedCamera::FreezeAt(std::uint16_t operation) { node_->FaultAt(operation, Fault::Freeze); }
void EmulatedCamera::HoldRequests(bool held) { node_->HoldRequests(held); }
std::size_t EmulatedCamera::HeldRequests() const { return node_->HeldRequests(); }
void EmulatedCamera::FaultAt(std::uint16_t operation, Fault fault, std::size_t afterBytes, std::size_t occurrence) {
  node_->FaultAt(operation, fault, afterBytes, occurrence);
}

// Does nothing once the testbed is gone. A repeated call skips the testbed's Unplug but still runs
// the hook, so a hook must accept more than one unplug notice for a camera. Cameras of a testbed
// other than the process's own never reach the hook.
void EmulatedCamera::Unplug() {
  auto testbed = testbed_.lock();
  if (!testbed) return;
  if (Plugged()) testbed->Unplug(*this);
  // Also when the camera fell off the bus by itself (its link cut) and the test bed's chores thread is
  // still taking it away: the caller goes on once the bus no longer lists it.
  if (testbed == ProcessTestbed()) Settle(*this, false);
}

const vcam::CameraSpec& EmulatedCamera::Spec() const { return camera_->Spec(); }
void EmulatedCamera::InjectResponse(std::uint16_t operation, std::uint16_t code) {
  camera_->InjectResponse(operation, code);
}
void EmulatedCamera::SetDelay(std::uint16_t operation, std::chrono::milliseconds delay) {
  camera_->SetDelay(operation, delay);
}
void EmulatedCamera::CutLinkAfter(std::size_t bytes) { camera_->CutLinkAfter(bytes); }
void EmulatedCamera::RefuseProperty(std::uint16_t code) { camera_->RefuseProperty(code); }
void EmulatedCamera::SendShutdown() { camera_->SendShutdown(); }
void EmulatedCamera::SendBatteryStatus(std::uint32_t level) { camera_->SendBatteryStatus(level); }
bool EmulatedCamera::ChangeProperty(std::uint16_t code, std::int64_t value) {
  return camera_->ChangeProperty(code, value);
}
std::optional<std::int64_t> EmulatedCamera::PropertyValue(std::uint16_t code) const {
  return camera_->PropertyValue(code);
}
bool EmulatedCamera::ReleaseControlActive() const { return camera_->ReleaseControlActive(); }
bool EmulatedCamera::ViewFinderActive() const { return camera_->ViewFinderActive(); }
bool EmulatedCamera::SessionOpen() const { return camera_->SessionOpen(); }
std::vector<std::uint8_t> EmulatedCamera::LastPicture() const { return camera_->LastPicture(); }
void EmulatedCamera::SetNextPicture(std::vector<std::uint8_t> jpeg) { camera_->SetNextPicture(std::move(jpeg)); }
int EmulatedCamera::OperationCount(std::uint16_t operation) const { return camera_->OperationCount(operation); }
std::uint64_t EmulatedCamera::FramesServed() const { return camera_->FramesServed(); }

namespace {

// The testbed and the unavailable text are written only inside the call_once on `made`, so they
// are read without a lock after it. The hook can be replaced at any time and therefore has its own
// mutex.
struct ProcessState {
  std::once_flag made;
  std::shared_ptr<UsbTestbed> testbed;
  std::string unavailable;
  platform::Mutex hookMutex;
  std::function<void(const EmulatedCamera&, bool)> settle LUM_GUARDED_BY(hookMutex);
};

ProcessState& State() {
  static auto* state = new ProcessState;  // lives to the end of the process, like the programs using it
  return *state;
}

void Settle(const EmulatedCamera& camera, bool plugged) {
  // The hook is copied under the lock and called after its release, so it may itself call
  // SetSettleHook or unplug a camera without deadlock. A hook replaced meanwhile can still run
  // once more.
  std::function<void(const EmulatedCamera&, bool)> hook;
  {
    ProcessState& state = State();
    platform::MutexLock lock(state.hookMutex);
    hook = state.settle;
  }
  if (hook) hook(camera, plugged);
}

bool PreloadLoaded() {
  // RTLD_NOLOAD yields a handle only if the library is already in the process; it also adds a
  // reference, which the dlclose gives back.
  void* library = ::dlopen("libumockdev-preload.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  ::dlclose(library);
  return true;
}

}  // namespace

namespace {

// Adds `option` to a sanitizer's options in the environment (they pass on to child programs too).
void AddOption(const char* variable, const char* option) {
  const char* current = std::getenv(variable);
  // Copied before setenv, which may invalidate the pointer from getenv. With "a=1" already set,
  // the variable becomes "a=1:" followed by the option.
  std::string options = current != nullptr ? current : "";
  if (options.find(option) != std::string::npos) return;
  if (!options.empty()) options += ':';
  ::setenv(variable, (options + option).c_str(), 1);
}

}  // namespace

// The dynamic loader reads LD_PRELOAD only at program start, hence the exec. It replaces the whole
// process, so call this first in main. The marker variable stops an endless restart when the
// library cannot be loaded; in that case, or if execv fails, the function returns and
// ProcessTestbed gives no testbed.
void RestartWithPreload(char** argv) {
  constexpr const char* kRestarted = "LUM_UMOCKDEV_PRELOADED";
  if (PreloadLoaded() || std::getenv(kRestarted) != nullptr) return;
  const char* current = std::getenv("LD_PRELOAD");
  std::string preload = "libumockdev-preload.so.0";
  // An existing list is kept behind ours: "libx.so" becomes "libumockdev-preload.so.0:libx.so".
  if (current != nullptr && *current != '\0') preload += std::string(":") + current;
  ::setenv("LD_PRELOAD", preload.c_str(), 1);
  ::setenv(kRestarted, "1", 1);
  // The preload comes before the sanitizer runtimes in the library list, which AddressSanitizer refuses
  // unless told not to check. ThreadSanitizer cannot see the locks of umockdev's and GLib's threads (not
  // instrumented): accesses made by uninstrumented libraries stay out of its analysis, every access of
  // our code is still checked. Programs built without the sanitizers ignore both.
  AddOption("ASAN_OPTIONS", "verify_asan_link_order=0");
  AddOption("TSAN_OPTIONS", "ignore_noninstrumented_modules=1");
  ::execv("/proc/self/exe", argv);
}

std::shared_ptr<UsbTestbed> ProcessTestbed() {
  ProcessState& state = State();
  // Concurrent first callers wait here for one attempt. A failure recorded in `unavailable` is
  // final, since the flag is set then too: later calls return the same null.
  std::call_once(state.made, [&] {
    if (!PreloadLoaded()) {
      state.unavailable =
          "umockdev's preload library is not loaded in this process (run it with "
          "LD_PRELOAD=libumockdev-preload.so.0, as scripts/usb-camera.sh and the test suite do)";
      return;
    }
    std::string error;
    state.testbed = UsbTestbed::Create(error);
    if (!state.testbed) {
      state.unavailable = "umockdev cannot make a testbed: " + error;
    } else if (!state.testbed->SeenByThisProcess()) {
      state.unavailable = "umockdev's preload library does not redirect this process's /sys to the testbed";
      // Dropped so that callers see null, instead of plugging cameras into a testbed this process
      // would not see.
      state.testbed.reset();
    }
  });
  return state.testbed;
}

// Makes the attempt first, so the text is settled before it is read; empty means the testbed is
// usable.
std::string Unavailable() {
  ProcessTestbed();
  return State().unavailable;
}

// Null means either no testbed, which Unavailable() explains, or a failed Plug, for which
// Unavailable() stays empty.
std::shared_ptr<EmulatedCamera> Attach(const vcam::CameraSpec& spec, std::vector<std::uint8_t> configuration) {
  const auto testbed = ProcessTestbed();
  if (!testbed) return nullptr;
  std::string error;
  auto camera = testbed->Plug(spec, error, std::move(configuration));
  if (camera) Settle(*camera, true);
  return camera;
}

// An empty function removes the hook.
void SetSettleHook(std::function<void(const EmulatedCamera& camera, bool plugged)> hook) {
  ProcessState& state = State();
  platform::MutexLock lock(state.hookMutex);
  state.settle = std::move(hook);
}

void UnplugAll() {
  const auto testbed = ProcessTestbed();
  if (!testbed) return;
  // Goes through each handle's own Unplug so that the settle hook runs for every camera.
  for (const auto& camera : testbed->Cameras()) camera->Unplug();
}

}  // namespace usbemu
