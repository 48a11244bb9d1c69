#pragma once
// The USB bus: the Canon cameras among the devices with a still-image interface (class 6, subclass 1,
// protocol 1), on one libusb context whose hot plug raises the bus's change signal.

#include <libusb.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/device_bus.h"
#include "platform/mutex.h"
#include "usb/usb_context.h"
#include "usb/usb_transport.h"

namespace usb {

class Bus final : public sdkcore::DeviceBus {
 public:
  Bus() = default;
  ~Bus() override;
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  void Start() override;
  void Stop() override;
  std::vector<sdkcore::DeviceEntry> List() override;
  using sdkcore::DeviceBus::Open;
  std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, sdkcore::OpenError& error,
                                       std::u16string& detail) override;

 private:
  struct Camera {
    libusb_device* device = nullptr;  // referenced while in the list
    sdkcore::DeviceEntry entry;
    Endpoints endpoints;
    std::vector<std::uint8_t> place;  // bus, then the port path
  };
  // The cameras libusb knows now; each holds a reference to its device.
  std::vector<Camera> Scan() LUM_REQUIRES(mutex_);
  static void Release(std::vector<Camera>& cameras);
  // The serial number from the device's string descriptor, read once while the device is attached.
  std::u16string SerialOf(libusb_device* device, const libusb_device_descriptor& descriptor) LUM_REQUIRES(mutex_);
  static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device*, libusb_hotplug_event, void* bus);

  platform::Mutex mutex_;
  std::shared_ptr<Context> context_ LUM_GUARDED_BY(mutex_);
  libusb_hotplug_callback_handle hotplug_ LUM_GUARDED_BY(mutex_) = 0;
  bool hotplugRegistered_ LUM_GUARDED_BY(mutex_) = false;
  std::map<libusb_device*, std::u16string> serials_ LUM_GUARDED_BY(mutex_);  // each key referenced
  // The cameras this process has open: a second open is refused as busy, not as another program's.
  struct OpenNames {
    platform::Mutex mutex;
    std::set<std::u16string> names LUM_GUARDED_BY(mutex);
  };
  const std::shared_ptr<OpenNames> open_ = std::make_shared<OpenNames>();
};

}  // namespace usb
