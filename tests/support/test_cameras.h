#pragma once
// The cameras of the suites that run twice: over the virtual cameras' loopback, and (LUM_TEST_BUS=usb)
// over emulated USB cameras, through libusb and umockdev's usbdevfs emulation. Either way the tests get
// the virtual camera's test API.

#include <memory>
#include <string>

#include "virtual/virtual_camera.h"

namespace testcams {

// This run is the USB one.
bool OverUsb();
// Why the USB run cannot run here; empty when it can (and always in the loopback run).
std::string UsbUnavailable();
// Attaches a camera on the bus of this run; once it returns, a started SDK lists it.
std::shared_ptr<vcam::VirtualCamera> Attach(const vcam::CameraSpec& spec = {});
// Unplugs every camera of this run (test teardown).
void UnplugAll();

}  // namespace testcams
