#pragma once
// The USB bus: every device with a still-image interface (class 6, subclass 1, protocol 1), whatever its
// vendor, on one libusb context whose hot plug raises the bus's change signal for such devices.
//
// A scan calls into libusb and the kernel (it opens devices to read their serial numbers), which can take
// long on a device that misbehaves. Scans and opens are serialized by their own lock, which Stop never takes:
// the bus's fields are guarded by a lock held only around them, so stopping (at exit) never waits for a scan.
// A scan keeps the context it started with alive and ends early once the bus is stopped.

#include <libusb.h>

#include <atomic>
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
  // The cameras libusb knows now, each holding a reference to its device, and the context they belong to
  // (null when the bus is not started). Empty when the bus was stopped during the scan.
  std::vector<Camera> Scan(std::shared_ptr<Context>& context) LUM_REQUIRES(scanMutex_);
  static void Release(std::vector<Camera>& cameras);
  // The serial number and the product's name from the device's string descriptors, read once while the
  // device is attached.
  struct Strings {
    std::u16string serial;
    std::u16string product;
  };
  Strings StringsOf(libusb_device* device, const libusb_device_descriptor& descriptor, std::uint64_t stops)
      LUM_REQUIRES(scanMutex_) LUM_EXCLUDES(mutex_);
  // Forgets the serial numbers of devices no longer in `list` (a camera plugged in again is read again).
  void ForgetLeft(libusb_device* const* list, std::size_t count, std::uint64_t stops) LUM_EXCLUDES(mutex_);
  bool StoppedSince(std::uint64_t stops) const { return stops_.load() != stops; }
  static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device*, libusb_hotplug_event, void* bus);

  platform::Mutex scanMutex_ LUM_ACQUIRED_BEFORE(mutex_);  // one scan or open at a time
  platform::Mutex mutex_;
  std::atomic<std::uint64_t> stops_{0};  // how often the bus was stopped: a scan of an earlier start ends
  std::shared_ptr<Context> context_ LUM_GUARDED_BY(mutex_);
  libusb_hotplug_callback_handle hotplug_ LUM_GUARDED_BY(mutex_) = 0;
  bool hotplugRegistered_ LUM_GUARDED_BY(mutex_) = false;
  std::map<libusb_device*, Strings> strings_ LUM_GUARDED_BY(mutex_);  // each key referenced
  // The cameras this process has open: a second open is refused as busy, not as another program's.
  struct OpenNames {
    platform::Mutex mutex;
    std::set<std::u16string> names LUM_GUARDED_BY(mutex);
  };
  const std::shared_ptr<OpenNames> open_ = std::make_shared<OpenNames>();
};

}  // namespace usb
