#pragma once
// Emulated cameras on USB (PowerShots and the camera of standard capture), for tests, benchmarks and
// demos: the virtual camera's PTP responder behind a usbdevfs node of a umockdev testbed, so a program
// reaches it through libusb and the kernel's USB interface exactly as it reaches a real camera.
//
// In a test program the testbed lives in the program itself, which must run with umockdev's preload
// library (LD_PRELOAD=libumockdev-preload.so.0); lum-usb-camera runs any other program beside one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "usb/emulator/usb_fault.h"
#include "virtual/virtual_camera.h"

namespace vcam {
class CameraDevice;
}

namespace usbemu {

class UsbTestbed;
class UsbdevfsNode;

class EmulatedCamera final : public vcam::VirtualCamera {
 public:
  EmulatedCamera(std::weak_ptr<UsbTestbed> testbed, std::shared_ptr<vcam::CameraDevice> camera,
                 std::shared_ptr<UsbdevfsNode> node, int port, std::u16string internalName);
  ~EmulatedCamera() override;

  // The camera as programs find it.
  std::string DeviceNode() const;
  int Port() const { return port_; }
  bool Plugged() const;

  // USB faults: the next transfer on `endpoint` stalls (until the host clears the halt); another program
  // holds the camera's interface, as a desktop's camera volume monitor does.
  void StallNext(std::uint8_t endpoint);
  void SetHeldElsewhere(bool held);
  // The camera's device node hangs: every request on it waits until it is let go (see UsbdevfsNode).
  void HoldRequests(bool held);
  std::size_t HeldRequests() const;
  // A fault at one phase of the protocol (see UsbdevfsNode::FaultAt): after the `occurrence`-th command of
  // `operation` and `afterBytes` bytes to the host, the camera shows the fault (see UsbFault).
  using Fault = UsbFault;
  void FaultAt(std::uint16_t operation, Fault fault, std::size_t afterBytes = 0, std::size_t occurrence = 1);

  // VirtualCamera: the camera behind the node. Unplug pulls the USB cable.
  std::u16string InternalName() const override { return internalName_; }
  const vcam::CameraSpec& Spec() const override;
  bool Attached() const override { return Plugged(); }
  void Unplug() override;
  void InjectResponse(std::uint16_t operation, std::uint16_t responseCode) override;
  void SetDelay(std::uint16_t operation, std::chrono::milliseconds delay) override;
  void CutLinkAfter(std::size_t bytes) override;
  void RefuseProperty(std::uint16_t code) override;
  // The camera stops answering (and starts again), staying on the bus; at the next command of `operation`.
  void Freeze(bool frozen) override;
  void FreezeAt(std::uint16_t operation) override;
  void SendShutdown() override;
  void SendBatteryStatus(std::uint32_t level) override;
  bool ChangeProperty(std::uint16_t code, std::int64_t value) override;
  std::optional<std::int64_t> PropertyValue(std::uint16_t code) const override;
  bool ReleaseControlActive() const override;
  bool ViewFinderActive() const override;
  bool SessionOpen() const override;
  std::vector<std::uint8_t> LastPicture() const override;
  void SetNextPicture(std::vector<std::uint8_t> jpeg) override;
  int OperationCount(std::uint16_t operation) const override;
  std::uint64_t FramesServed() const override;

 private:
  friend class UsbTestbed;
  const std::weak_ptr<UsbTestbed> testbed_;
  const std::shared_ptr<vcam::CameraDevice> camera_;
  const std::shared_ptr<UsbdevfsNode> node_;
  const int port_;
  const std::u16string internalName_;
};

// Starts this program again (execv) with umockdev's preload library in front of LD_PRELOAD, once: returns
// when the library is loaded already, or when the restart was tried before (a library the loader could
// not find; Unavailable() then says so). A testbed needs the preload in its own process too: umockdev
// finds the devices it announces through the process's /sys.
void RestartWithPreload(char** argv);

// The testbed of this process, made at the first call; null when umockdev cannot work here, with the
// reason in Unavailable().
std::shared_ptr<UsbTestbed> ProcessTestbed();
// Why USB cameras cannot be emulated in this process ("" when they can): no umockdev, or its preload
// library is not loaded.
std::string Unavailable();
// Plugs a camera into this process's testbed; null when Unavailable() says why.
// `configuration`: a configuration descriptor the camera offers instead of its own (tests of malformed ones).
std::shared_ptr<EmulatedCamera> Attach(const vcam::CameraSpec& spec = {}, std::vector<std::uint8_t> configuration = {});
// Pulls every plugged camera (test teardown).
void UnplugAll();
// Runs after every plug (true) and unplug (false) of this process's testbed, on the caller's thread: a
// test program waits there until the programs under test have seen the change (hot plug is asynchronous).
void SetSettleHook(std::function<void(const EmulatedCamera& camera, bool plugged)> hook);

}  // namespace usbemu
