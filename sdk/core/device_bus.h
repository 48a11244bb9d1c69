#pragma once
// A source of attached cameras: the USB bus and the virtual bus both list devices and open a transport
// to one of them by its internal name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ptp/transport.h"

namespace sdkcore {

struct DeviceEntry {
  std::u16string internalName;  // unique among attached devices, at most 511 units
  std::u16string modelName;     // at most 31 units
  std::uint16_t generation = 1;
  std::uint32_t modelId = 0;
  std::uint16_t portType = 2;  // STI
};

enum class OpenError { None, NotFound, Busy, Failed };

class DeviceBus {
 public:
  virtual ~DeviceBus() = default;
  virtual std::vector<DeviceEntry> List() = 0;
  // Opens the link to the device; null with `error` set when it cannot.
  virtual std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, OpenError& error) = 0;
};

}  // namespace sdkcore
