/*
 * Reads the environment once, at construction, while Active checks for attached virtual cameras on
 * each call, so its list can change between calls.
 */
#include "core/bus_registry.h"

#include <cstdlib>
#include <cstring>

#include "platform/window.h"
#include "usb/usb_bus.h"
#include "virtual/virtual_camera.h"

namespace sdkcore {

BusRegistry::BusRegistry() {
  const char* usb = std::getenv("LUM_USB");
  // Only the exact value "0" switches USB off; an empty value leaves it on.
  if (usb == nullptr || std::strcmp(usb, "0") != 0) usb_ = std::make_unique<usb::Bus>();
  virtualConfigured_ = std::getenv("LUM_VIRTUAL_CAMERAS") != nullptr;
  for (DeviceBus* bus : {usb_.get(), &vcam::Bus()}) {
    if (bus != nullptr) bus->SetChangeListener([] { platform::BroadcastDeviceChange(); });
  }
}

// The virtual bus is not owned here, so its listener is taken back explicitly; usb_ is destroyed
// with the registry.
BusRegistry::~BusRegistry() { vcam::Bus().SetChangeListener(nullptr); }

std::vector<DeviceBus*> BusRegistry::Active() const {
  std::vector<DeviceBus*> buses;
  if (usb_) buses.push_back(usb_.get());
  if (virtualConfigured_ || !vcam::AttachedCameras().empty()) buses.push_back(&vcam::Bus());
  return buses;
}

void BusRegistry::Start() {
  if (usb_) usb_->Start();
}

void BusRegistry::Stop() {
  if (usb_) usb_->Stop();
}

}  // namespace sdkcore
