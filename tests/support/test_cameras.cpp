/*
 * Sends the tests' camera calls to the bus chosen at start-up, either emulated USB cameras or
 * loopback ones. The choice sits in the environment and is read once per process, so ChooseBus has
 * to run before anything else asks OverUsb. A build without the emulator gets loopback versions of
 * the same functions, plus a reason for skipping a USB run.
 */
#include "support/test_cameras.h"

#include <stdlib.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "prsdk/prsdk.h"

#if defined(LUM_HAVE_USB_EMULATOR)
#include "usb/emulator/emulated_camera.h"
#endif

namespace testcams {

void ChooseBus(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lum-test-bus=usb") == 0) ::setenv("LUM_TEST_BUS", "usb", 1);
  }
  // Asked only after the loop, since this first call fixes OverUsb's answer; an inherited
  // LUM_TEST_BUS=usb counts like the argument.
  if (!OverUsb()) ::setenv("LUM_USB", "0", 1);
}

bool OverUsb() {
  static const bool usb = [] {
    const char* bus = std::getenv("LUM_TEST_BUS");
    return bus != nullptr && std::strcmp(bus, "usb") == 0;
  }();
  return usb;
}

#if defined(LUM_HAVE_USB_EMULATOR)

namespace {

// Whether a started SDK lists `name`; nullopt when the SDK is not started (it scans afresh when it starts).
std::optional<bool> Listed(const std::u16string& name) {
  std::uint32_t size = 0;
  if (PR_GetDeviceList(&size, nullptr) != prSIZE_QUERY_ANSWER) return std::nullopt;
  std::vector<std::uint8_t> buffer(size);
  if (PR_GetDeviceList(&size, buffer.data()) != prOK || size < 4) return std::nullopt;
  // Tables follow a 4-byte count; the bound keeps a partial last table from being read.
  for (std::size_t offset = 4; offset + sizeof(prDeviceInfoTable) <= size; offset += sizeof(prDeviceInfoTable)) {
    prDeviceInfoTable table{};
    std::memcpy(&table, buffer.data() + offset, sizeof table);
    // Ends the name inside its array, so the conversion below cannot run past it.
    table.internalName[511] = 0;
    if (std::u16string(table.internalName) == name) return true;
  }
  return false;
}

}  // namespace

std::string UsbUnavailable() { return OverUsb() ? usbemu::Unavailable() : std::string(); }

void InstallSettleHook() {
  // libusb learns of a plug or an unplug on its hot plug thread; tests go on once the SDK has.
  usbemu::SetSettleHook([](const usbemu::EmulatedCamera& camera, bool plugged) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto listed = Listed(camera.InternalName());
      // No answer also ends the wait. After ten seconds the hook returns silently, leaving the
      // mismatch to the test's own checks.
      if (!listed || *listed == plugged) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
}

std::shared_ptr<vcam::VirtualCamera> Attach(const vcam::CameraSpec& spec) {
  if (OverUsb()) return usbemu::Attach(spec);
  return vcam::Attach(spec);
}

void UnplugAll() {
  if (OverUsb()) usbemu::UnplugAll();
  // Runs in the USB run too, for cameras attached directly through vcam.
  vcam::UnplugAll();
}

void HoldElsewhere(vcam::VirtualCamera& camera, bool held) {
  // A loopback camera fails the cast, and nothing happens.
  if (auto* usb = dynamic_cast<usbemu::EmulatedCamera*>(&camera)) usb->SetHeldElsewhere(held);
}

std::string DeviceNode(const vcam::VirtualCamera& camera) {
  const auto* usb = dynamic_cast<const usbemu::EmulatedCamera*>(&camera);
  return usb != nullptr ? usb->DeviceNode() : std::string();
}

#else

std::string UsbUnavailable() { return OverUsb() ? "this build has no USB camera emulation (umockdev)" : ""; }
void InstallSettleHook() {}
std::shared_ptr<vcam::VirtualCamera> Attach(const vcam::CameraSpec& spec) { return vcam::Attach(spec); }
void UnplugAll() { vcam::UnplugAll(); }
void HoldElsewhere(vcam::VirtualCamera&, bool) {}
std::string DeviceNode(const vcam::VirtualCamera&) { return {}; }

#endif

}  // namespace testcams
