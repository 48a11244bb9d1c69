#pragma once
// One emulated USB device node (/dev/bus/usb/BBB/DDD) of the umockdev testbed: answers the usbdevfs
// requests that libusb (or any other program) makes on it, like the kernel does for a real device.
//
// umockdev hands every ioctl on the node to this handler, on its worker thread. URBs wait here until the
// camera function answers them; their completion is signalled the way the kernel does, by the node
// becoming writable for poll(): the node is a FIFO that holds one byte while nothing is to be reaped and
// is empty while something is (so libusb sleeps in poll instead of spinning).
//
// Unplugging completes every waiting URB with -ESHUTDOWN and answers ENODEV from then on; the handler
// stays attached until the last program has closed the node, because umockdev aborts a program whose
// node connection goes away.

#include <glib-object.h>
#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "usb/emulator/camera_function.h"
#include "usb/emulator/usb_fault.h"

namespace usbemu {

class UsbdevfsNode {
 public:
  // `devnode` is the node's path as programs name it (/dev/bus/usb/...), `fifo` its file in the testbed.
  // `onCameraGone` runs (on the camera's thread) when the camera ends the link by itself.
  UsbdevfsNode(std::string devnode, std::string fifo, DeviceIdentity identity, std::shared_ptr<vcam::LoopbackLink> link,
               std::function<void()> onCameraGone);
  ~UsbdevfsNode();
  UsbdevfsNode(const UsbdevfsNode&) = delete;
  UsbdevfsNode& operator=(const UsbdevfsNode&) = delete;

  // Creates the FIFO and attaches the handler to the testbed; false with `error` set when that fails.
  bool Attach(UMockdevTestbed* testbed, std::string& error);
  // Detaches the handler; only once no program has the node open (see InUse).
  void Detach(UMockdevTestbed* testbed);

  const std::string& DevNode() const { return devnode_; }
  const CameraFunction& Function() const { return function_; }

  // The cable is pulled.
  void Unplug();
  bool Plugged() const;
  // Some program has the node open.
  bool InUse() const;

  // Faults for tests: the next transfer on `endpoint` stalls (the endpoint stays halted until the host
  // clears it); another program holds the interface (claims fail with EBUSY).
  void StallNext(std::uint8_t endpoint);
  void SetHeldElsewhere(bool held);
  // A camera that stops answering and stays on the bus: no transfer completes (the host's time-outs end
  // them), synchronous requests time out; thawed, it serves what is still waiting.
  void Freeze(bool frozen);
  // A device whose node hangs: every request on it waits until it is let go, as the kernel makes a program
  // wait while a misbehaving device is being reset. Reads of the cached descriptors still answer.
  void HoldRequests(bool held);
  // How many requests have waited since the node was last held.
  std::size_t HeldRequests() const;

  // A fault at one phase of the protocol: once the camera has received the `occurrence`-th command of
  // `operation` (from now on), and `afterBytes` bytes of the transfers to the host that follow it have been
  // delivered, the camera shows the fault (see UsbFault). Fires once.
  using Fault = UsbFault;
  void FaultAt(std::uint16_t operation, Fault fault, std::size_t afterBytes = 0, std::size_t occurrence = 1);

 private:
  struct Urb;
  struct UrbRelease {
    void operator()(Urb* urb) const;
  };
  using UrbPtr = std::unique_ptr<Urb, UrbRelease>;
  struct Client {
    std::deque<UrbPtr> reapable;
    std::size_t descriptorReadOffset = 0;
    UMockdevIoctlClient* blockedReap = nullptr;  // a REAPURB waiting for an URB
  };

  static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
  static gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
  static void OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
  static void OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
  void OnLinkActivity();
  void UnplugLocked() LUM_REQUIRES(mutex_);
  void CameraGone() LUM_REQUIRES(mutex_);

  // The requests (worker thread). Each completes the client's call.
  void Ioctl(UMockdevIoctlClient* client) LUM_REQUIRES(mutex_);
  void Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) LUM_REQUIRES(mutex_);
  // Serves a control or bulk-out URB: the camera takes it now.
  void ServeOut(UrbPtr urb) LUM_REQUIRES(mutex_);
  void Reap(UMockdevIoctlClient* client, bool block) LUM_REQUIRES(mutex_);
  void Discard(UMockdevIoctlClient* client, unsigned long address) LUM_REQUIRES(mutex_);
  void SyncControl(UMockdevIoctlClient* client, UMockdevIoctlData* arg) LUM_REQUIRES(mutex_);
  void Claim(UMockdevIoctlClient* client, UMockdevIoctlData* arg, bool disconnectClaim) LUM_REQUIRES(mutex_);
  void Release(UMockdevIoctlClient* client, UMockdevIoctlData* arg) LUM_REQUIRES(mutex_);

  // Hands an URB's results to its client, to be reaped.
  void Complete(UrbPtr urb, int status, int actual) LUM_REQUIRES(mutex_);
  void ServeIn() LUM_REQUIRES(mutex_);
  void ServeControl(Urb& urb) LUM_REQUIRES(mutex_);
  bool Halted(std::uint8_t endpoint) LUM_REQUIRES(mutex_);
  void UpdateReadiness() LUM_REQUIRES(mutex_);
  void SignalReapable(bool reapable) LUM_REQUIRES(mutex_);
  // Writes the URB's results into the client's memory and completes `client`'s reap with it.
  void Deliver(UMockdevIoctlClient* client, UrbPtr urb) LUM_REQUIRES(mutex_);
  void CompleteHeldReaps() LUM_REQUIRES(mutex_);

  const std::string devnode_;
  const std::string fifoPath_;
  const std::function<void()> onCameraGone_;
  UMockdevIoctlBase* handler_ = nullptr;
  int fifo_ = -1;

  mutable platform::Mutex holdMutex_;  // taken before mutex_, never with it
  platform::CondVar letGo_;
  bool held_ LUM_GUARDED_BY(holdMutex_) = false;
  std::size_t heldRequests_ LUM_GUARDED_BY(holdMutex_) = 0;

  mutable platform::Mutex mutex_;
  CameraFunction function_ LUM_GUARDED_BY(mutex_);
  bool plugged_ LUM_GUARDED_BY(mutex_) = true;
  bool heldElsewhere_ LUM_GUARDED_BY(mutex_) = false;
  bool signalled_ LUM_GUARDED_BY(mutex_) = true;
  UMockdevIoctlClient* owner_ LUM_GUARDED_BY(mutex_) = nullptr;  // the client that claimed interface 0
  std::map<UMockdevIoctlClient*, Client> clients_ LUM_GUARDED_BY(mutex_);
  std::deque<UrbPtr> bulkIn_ LUM_GUARDED_BY(mutex_);  // waiting for the camera
  std::deque<UrbPtr> interruptIn_ LUM_GUARDED_BY(mutex_);
  std::set<std::uint8_t> halted_ LUM_GUARDED_BY(mutex_);
  std::set<std::uint8_t> stallNext_ LUM_GUARDED_BY(mutex_);
  bool frozen_ LUM_GUARDED_BY(mutex_) = false;
  struct ArmedFault {
    std::uint16_t operation = 0;
    Fault fault = Fault::Unplug;
    std::size_t afterBytes = 0;
    std::size_t commandsToCome = 1;
    bool commandSeen = false;
    std::size_t delivered = 0;  // bytes to the host since the command
  };
  std::optional<ArmedFault> armed_ LUM_GUARDED_BY(mutex_);
  std::optional<Fault> mangleNext_ LUM_GUARDED_BY(mutex_);  // Short or Overlong, for the next transfer in
  void NoteCommand(std::span<const std::uint8_t> bytes) LUM_REQUIRES(mutex_);
  // Fires the armed fault once its command came and its bytes went; true when the camera stopped serving.
  bool FireFaultWhenDue() LUM_REQUIRES(mutex_);
  std::deque<UrbPtr> frozenOut_ LUM_GUARDED_BY(mutex_);  // control and bulk-out URBs held while frozen
};

}  // namespace usbemu
