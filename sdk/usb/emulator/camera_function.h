#pragma once
// The device side of an emulated camera behind its USB endpoints: bulk OUT transfers are joined into
// PTP containers and handed to the virtual camera's responder over its link, bulk IN and interrupt IN
// reads take what the responder queued, and control transfers answer the standard requests (descriptors,
// configuration) and the still-image class requests (cancel, device reset, device status).
//
// Not thread-safe: the usbdevfs node that owns it locks around every call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "usb/emulator/usb_descriptors.h"
#include "virtual/loopback_link.h"

namespace usbemu {

struct SetupPacket {
  std::uint8_t requestType = 0;
  std::uint8_t request = 0;
  std::uint16_t value = 0;
  std::uint16_t index = 0;
  std::uint16_t length = 0;
};
// The 8 setup bytes of a control transfer; nullopt when fewer are given.
std::optional<SetupPacket> ParseSetup(std::span<const std::uint8_t> bytes);

class CameraFunction {
 public:
  CameraFunction(DeviceIdentity identity, std::shared_ptr<vcam::LoopbackLink> link);
  // The link stops telling its host (the node that owns this function) of new data.
  ~CameraFunction() { link_->SetHostNotifier(nullptr); }
  CameraFunction(const CameraFunction&) = delete;
  CameraFunction& operator=(const CameraFunction&) = delete;

  const DeviceIdentity& Identity() const { return identity_; }
  const std::vector<std::uint8_t>& Descriptors() const { return descriptors_; }

  // One bulk OUT transfer from the host; false when the camera is gone.
  bool BulkOut(std::span<const std::uint8_t> data);

  enum class InResult { Data, Empty, Overflow, Down };
  // The next bulk IN data, up to buffer.size() bytes (with the packet rules of the link).
  InResult BulkIn(std::span<std::uint8_t> buffer, std::size_t& received);
  InResult InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received);
  bool InPending() const;
  bool EventPending() const;
  // The camera has ended its link (unplugged, or a scripted cut).
  bool Down() const { return link_->Down(); }

  // A control transfer: the bytes answered for an IN request (at most setup.length), an empty answer
  // for an OUT request, nullopt for a request the device stalls.
  std::optional<std::vector<std::uint8_t>> Control(const SetupPacket& setup, std::span<const std::uint8_t> data);

 private:
  InResult FromLink(ptp::LinkStatus status, std::size_t received) const;
  void ResetTransport();

  const DeviceIdentity identity_;
  const std::vector<std::uint8_t> descriptors_;
  const std::shared_ptr<vcam::LoopbackLink> link_;
  std::vector<std::uint8_t> outContainer_;  // a container whose bytes came in several transfers
};

}  // namespace usbemu
