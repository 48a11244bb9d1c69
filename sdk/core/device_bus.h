#pragma once
// A source of attached cameras: the USB bus and the virtual bus both list devices and open a transport
// to one of them by its internal name, and report arrivals and removals through one change signal.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/mutex.h"
#include "ptp/transport.h"

namespace sdkcore {

struct DeviceEntry {
  std::u16string internalName;  // unique among attached devices, at most 511 units
  std::u16string modelName;     // at most 31 units
  std::uint16_t generation = 1;
  std::uint32_t modelId = 0;
  std::uint16_t portType = 2;  // STI
};

enum class OpenError {
  None,
  NotFound,      // no such device (any more)
  Busy,          // this process still has a link to it open
  InUse,         // another program holds the device
  AccessDenied,  // no permission on the device node
  Failed,
};

class DeviceBus {
 public:
  virtual ~DeviceBus() = default;

  // The bus follows the SDK: started when the SDK starts, stopped when it finishes.
  virtual void Start() {}
  virtual void Stop() {}

  virtual std::vector<DeviceEntry> List() = 0;
  // Opens the link to the device; null with `error` set when it cannot, and `detail` naming what the user
  // can act on (the device node) where there is such a thing.
  virtual std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, OpenError& error,
                                               std::u16string& detail) = 0;
  std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, OpenError& error) {
    std::u16string detail;
    return Open(internalName, error, detail);
  }

  // The change signal: `listener` runs (on any thread) whenever a device arrives or leaves.
  void SetChangeListener(std::function<void()> listener) {
    platform::MutexLock lock(listenerMutex_);
    listener_ = std::move(listener);
  }

 protected:
  void NotifyChanged() {
    std::function<void()> listener;
    {
      platform::MutexLock lock(listenerMutex_);
      listener = listener_;
    }
    if (listener) listener();
  }

 private:
  platform::Mutex listenerMutex_;
  std::function<void()> listener_ LUM_GUARDED_BY(listenerMutex_);
};

}  // namespace sdkcore
