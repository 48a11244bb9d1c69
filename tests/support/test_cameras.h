#pragma once
// The cameras of the suites that run twice: over the virtual cameras' loopback, and (LUM_TEST_BUS=usb)
// over emulated USB cameras, through libusb and umockdev's usbdevfs emulation. Either way the tests get
// the virtual camera's test API.

#include <memory>
#include <string>

#include "virtual/virtual_camera.h"

namespace testcams {

// Reads the run's bus from the command line (--lum-test-bus=usb for the USB run) into the environment,
// where it lasts through a restart; the loopback run keeps the SDK away from the machine's USB (LUM_USB=0).
// Called first thing in main.
void ChooseBus(int argc, char** argv);
// This run is the USB one.
bool OverUsb();
// Why the USB run cannot run here; empty when it can (and always in the loopback run).
std::string UsbUnavailable();
// Attaches a camera on the bus of this run; once it returns, a started SDK lists it.
std::shared_ptr<vcam::VirtualCamera> Attach(const vcam::CameraSpec& spec = {});
// Unplugs every camera of this run (test teardown).
void UnplugAll();
// Over USB: another program holds (or lets go of) the camera's interface; the camera's device node.
void HoldElsewhere(vcam::VirtualCamera& camera, bool held);
std::string DeviceNode(const vcam::VirtualCamera& camera);

}  // namespace testcams
