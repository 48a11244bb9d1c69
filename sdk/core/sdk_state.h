#pragma once
// The process-wide SDK: whether it is started, the buses it lists devices from, and the table of camera
// objects by handle.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/bus_registry.h"
#include "core/camera_object.h"
#include "core/device_bus.h"
#include "platform/mutex.h"
#include "prsdk/prsdk.h"

namespace sdkcore {

class Sdk {
 public:
  static Sdk& Instance();

  prResponse Start();
  prResponse Finish();
  // Finish for good, at process exit: a later Start fails.
  void FinishForExit();
  bool Started() const;

  // The device list buffer: u32 count, then one prDeviceInfoTable per device.
  prResponse DeviceList(std::vector<std::uint8_t>& buffer);
  prResponse CreateCamera(const prDeviceInfoTable& device, prHandle& handle);
  prResponse DestroyCamera(prHandle handle);
  // The camera object, or null for an unknown handle or a stopped SDK.
  std::shared_ptr<CameraObject> Find(prHandle handle) const;

 private:
  Sdk();
  std::vector<DeviceBus*> Buses() const;
  void AttachCamerasFromEnvironment() LUM_REQUIRES(mutex_);

  BusRegistry buses_;  // first, so that the buses outlive the camera objects
  mutable platform::Mutex mutex_;
  bool started_ LUM_GUARDED_BY(mutex_) = false;
  bool exited_ LUM_GUARDED_BY(mutex_) = false;
  bool environmentCamerasAttached_ LUM_GUARDED_BY(mutex_) = false;
  prHandle nextHandle_ LUM_GUARDED_BY(mutex_) = 1;
  std::map<prHandle, std::shared_ptr<CameraObject>> cameras_ LUM_GUARDED_BY(mutex_);
};

// Reads a zero-terminated UTF-16 field of fixed capacity; nullopt when it has no terminator.
std::optional<std::u16string> FixedField(const char16_t* field, std::size_t capacity);

}  // namespace sdkcore
