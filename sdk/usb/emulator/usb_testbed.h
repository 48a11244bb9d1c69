#pragma once
// A umockdev testbed with emulated cameras on USB bus 1: each camera gets a port, a device
// number, sysfs attributes, a usbdevfs node answered by a UsbdevfsNode, and a virtual camera behind it.
// Plugging and unplugging send the uevents that libusb's hot plug follows.
//
// Programs see the testbed when they run with umockdev's preload library and UMOCKDEV_DIR naming the
// testbed (the testbed sets it in this process's environment): in this process when the preload was
// loaded at start, or in a child started with both (lum-usb-camera). Its chores thread is in
// docs/threading.md.

#include <umockdev.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "platform/worker_thread.h"
#include "virtual/virtual_camera.h"

namespace vcam {
class CameraDevice;
}

namespace usbemu {

class EmulatedCamera;
class UsbdevfsNode;

class UsbTestbed : public std::enable_shared_from_this<UsbTestbed> {
 public:
  // Null with `error` set when umockdev cannot make a testbed.
  static std::shared_ptr<UsbTestbed> Create(std::string& error);
  ~UsbTestbed();
  UsbTestbed(const UsbTestbed&) = delete;
  UsbTestbed& operator=(const UsbTestbed&) = delete;

  std::string Root() const { return root_; }
  // Whether this process's own file calls land in the testbed (umockdev's preload library is loaded).
  bool SeenByThisProcess() const;

  // Plugs a camera into the lowest free port; null with `error` set when that fails. An empty serial
  // number in `spec` gets one of the emulator's own ("UC" and a count).
  // `configuration`: the configuration descriptor it offers instead of its own (see DeviceIdentity).
  std::shared_ptr<EmulatedCamera> Plug(vcam::CameraSpec spec, std::string& error,
                                       std::vector<std::uint8_t> configuration = {});
  // Pulls the camera's cable: its transfers fail, the node goes, hot plug reports the removal.
  void Unplug(const EmulatedCamera& camera);
  // Plugged cameras in port order.
  std::vector<std::shared_ptr<EmulatedCamera>> Cameras() const;

 private:
  struct Device;
  UsbTestbed() = default;
  bool AddRootHub(std::string& error);
  void UnplugLocked(Device& device) LUM_REQUIRES(mutex_);
  void SweepLocked() LUM_REQUIRES(mutex_);
  void RunChores();

  UMockdevTestbed* testbed_ = nullptr;
  std::string root_;

  // Guards the testbed (its calls after Create) and the members below. testbed_ and root_ are set once by
  // Create, before the chores thread starts.
  mutable platform::Mutex mutex_;
  // Plugged, and unplugged ones whose node is still open.
  std::vector<std::shared_ptr<Device>> devices_ LUM_GUARDED_BY(mutex_);
  unsigned nextAddress_ LUM_GUARDED_BY(mutex_) = 2;  // 1 is the root hub
  unsigned serialCount_ LUM_GUARDED_BY(mutex_) = 0;

  // Unplugs asked for by cameras that ended their link themselves run here, off the camera's thread.
  platform::Mutex choresMutex_;
  platform::CondVar choresWake_;
  std::deque<std::function<void()>> chores_ LUM_GUARDED_BY(choresMutex_);
  bool stopping_ LUM_GUARDED_BY(choresMutex_) = false;
  // Chores take only the testbed's own locks and never send messages: a plain join.
  platform::WorkerThread choresThread_{platform::WorkerThread::JoinMode::kPlain};
};

}  // namespace usbemu
