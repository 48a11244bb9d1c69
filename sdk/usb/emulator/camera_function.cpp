#include "usb/emulator/camera_function.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace usbemu {
namespace {

using namespace std::chrono_literals;

// A container split over transfers is joined up to this size; anything larger goes on as it came and
// the responder refuses it.
constexpr std::size_t kMaxJoinedContainer = 16u << 20;

// Standard requests.
constexpr std::uint8_t kGetStatus = 0;
constexpr std::uint8_t kGetDescriptor = 6;
constexpr std::uint8_t kGetConfiguration = 8;
constexpr std::uint8_t kSetConfiguration = 9;
constexpr std::uint8_t kSetInterface = 11;
// Still-image class requests.
constexpr std::uint8_t kCancelRequest = 0x64;
constexpr std::uint8_t kDeviceReset = 0x66;
constexpr std::uint8_t kGetDeviceStatus = 0x67;

constexpr std::uint8_t kDeviceToHost = 0x80;
constexpr std::uint8_t kClassInterfaceOut = 0x21;
constexpr std::uint8_t kClassInterfaceIn = 0xA1;

std::uint32_t ContainerLength(const std::vector<std::uint8_t>& bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::uint16_t length) {
  if (bytes.size() > length) bytes.resize(length);
  return bytes;
}

}  // namespace

std::optional<SetupPacket> ParseSetup(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  SetupPacket setup;
  setup.requestType = bytes[0];
  setup.request = bytes[1];
  setup.value = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
  setup.index = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
  setup.length = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
  return setup;
}

CameraFunction::CameraFunction(DeviceIdentity identity, std::shared_ptr<vcam::LoopbackLink> link)
    : identity_(std::move(identity)), descriptors_(DescriptorBlock(identity_)), link_(std::move(link)) {}

bool CameraFunction::BulkOut(std::span<const std::uint8_t> data) {
  if (link_->Down()) return false;
  // A zero-length packet that ends a container of whole packets carries nothing.
  if (data.empty() && outContainer_.empty()) return true;
  outContainer_.insert(outContainer_.end(), data.begin(), data.end());
  // A container arrives whole or in pieces; its length field says when it is complete. A short transfer
  // (or one whose length field is implausible) ends it as it stands.
  const bool shortTransfer = data.size() % kBulkPacketSize != 0;
  while (outContainer_.size() >= 4) {
    const std::uint32_t length = ContainerLength(outContainer_);
    const bool plausible = length >= 12 && length <= kMaxJoinedContainer;
    if (plausible && outContainer_.size() < length && !shortTransfer) return true;
    const std::size_t take = plausible ? std::min<std::size_t>(length, outContainer_.size()) : outContainer_.size();
    std::vector<std::uint8_t> container(outContainer_.begin(),
                                        outContainer_.begin() + static_cast<std::ptrdiff_t>(take));
    outContainer_.erase(outContainer_.begin(), outContainer_.begin() + static_cast<std::ptrdiff_t>(take));
    if (link_->HostBulkOut(container) != ptp::LinkStatus::Ok) return false;
  }
  if (shortTransfer && !outContainer_.empty()) {
    // Fewer than four bytes ended a transfer: not a container at all.
    const auto rest = std::exchange(outContainer_, {});
    if (link_->HostBulkOut(rest) != ptp::LinkStatus::Ok) return false;
  }
  return true;
}

CameraFunction::InResult CameraFunction::FromLink(ptp::LinkStatus status, std::size_t) const {
  switch (status) {
    case ptp::LinkStatus::Ok: return InResult::Data;
    case ptp::LinkStatus::Timeout: return InResult::Empty;
    case ptp::LinkStatus::IoError: return InResult::Overflow;
    case ptp::LinkStatus::Disconnected: break;
  }
  return InResult::Down;
}

CameraFunction::InResult CameraFunction::BulkIn(std::span<std::uint8_t> buffer, std::size_t& received) {
  received = 0;
  if (!link_->HostInPending() && !link_->Down()) return InResult::Empty;
  return FromLink(link_->HostBulkIn(buffer, received, 0ms), received);
}

CameraFunction::InResult CameraFunction::InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received) {
  received = 0;
  if (!link_->HostEventPending() && !link_->Down()) return InResult::Empty;
  return FromLink(link_->HostInterruptIn(buffer, received, 0ms), received);
}

bool CameraFunction::InPending() const { return link_->HostInPending(); }

bool CameraFunction::EventPending() const { return link_->HostEventPending(); }

void CameraFunction::ResetTransport() {
  // The transaction under way is abandoned, and with it whatever it had queued or half sent.
  link_->HostReset();
  outContainer_.clear();
}

std::optional<std::vector<std::uint8_t>> CameraFunction::Control(const SetupPacket& setup,
                                                                 std::span<const std::uint8_t> data) {
  const std::uint8_t recipientType = setup.requestType & 0x7F;
  const bool in = (setup.requestType & kDeviceToHost) != 0;
  if ((setup.requestType & 0x60) == 0) {  // standard
    if (in && setup.request == kGetDescriptor && recipientType == 0) {
      const std::uint8_t type = static_cast<std::uint8_t>(setup.value >> 8);
      const std::uint8_t index = static_cast<std::uint8_t>(setup.value);
      if (type == 1) return Truncated(DeviceDescriptor(identity_), setup.length);
      if (type == 2 && index == 0) return Truncated(ConfigurationOf(identity_), setup.length);
      if (type == 3) {
        if (auto text = StringDescriptor(identity_, index)) return Truncated(std::move(*text), setup.length);
      }
      return std::nullopt;
    }
    if (in && setup.request == kGetStatus) return Truncated({0, 0}, setup.length);
    if (in && setup.request == kGetConfiguration) return Truncated({1}, setup.length);
    if (!in && (setup.request == kSetConfiguration || setup.request == kSetInterface))
      return std::vector<std::uint8_t>{};
    return std::nullopt;
  }
  if (setup.requestType == kClassInterfaceOut && setup.index == 0) {
    if (setup.request == kCancelRequest) {
      // u16 0x4001 (cancellation code), u32 the transaction to cancel.
      if (data.size() < 6 || data[0] != 0x01 || data[1] != 0x40) return std::nullopt;
      ResetTransport();
      return std::vector<std::uint8_t>{};
    }
    if (setup.request == kDeviceReset) {
      ResetTransport();
      return std::vector<std::uint8_t>{};
    }
    return std::nullopt;
  }
  if (setup.requestType == kClassInterfaceIn && setup.index == 0 && setup.request == kGetDeviceStatus) {
    // u16 length, u16 code: OK once a cancelled or reset transaction is gone (at once, here).
    return Truncated({4, 0, 0x01, 0x20}, setup.length);
  }
  return std::nullopt;
}

}  // namespace usbemu
