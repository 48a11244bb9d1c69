#pragma once
// The buses the SDK lists cameras from: USB always (unless LUM_USB=0 keeps a test away from the
// machine's USB), and the virtual bus when LUM_VIRTUAL_CAMERAS is set (LUM's --virtual-camera sets it) or
// virtual cameras are attached. Every bus's change signal becomes the device-change message.

#include <memory>
#include <vector>

#include "core/device_bus.h"

namespace sdkcore {

class BusRegistry {
 public:
  BusRegistry();
  ~BusRegistry();
  BusRegistry(const BusRegistry&) = delete;
  BusRegistry& operator=(const BusRegistry&) = delete;

  // The buses to list, in the order their cameras are listed: USB first.
  std::vector<DeviceBus*> Active() const;
  void Start();
  void Stop();

 private:
  std::unique_ptr<DeviceBus> usb_;  // null when USB is switched off
  bool virtualConfigured_ = false;
};

}  // namespace sdkcore
