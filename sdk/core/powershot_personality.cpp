// The PowerShot's requests, its events and the time-outs of its operations.

#include "core/powershot_personality.h"

#include "ptp/codes.h"

namespace sdkcore {

ptp::Wait PowerShotPersonality::WaitOf(std::uint16_t operation) const {
  switch (operation) {
    case ptp::op::CanonRelease: return ptp::Wait::Capture;
    // What the camera answers at once.
    case ptp::op::CanonKeepDeviceOn:
    case ptp::op::CanonTerminateReleaseControl:
    case ptp::op::CanonCheckEvent:
    case ptp::op::CanonGetViewFinderImage:
    case ptp::op::CanonGetChangedReleaseParams: return ptp::Wait::Quick;
    // The lens or the focus moves: release control, AE/AF, the view finder switched; and a chunk.
    case ptp::op::CanonInitiateReleaseControl:
    case ptp::op::CanonDoAeAfAwb:
    case ptp::op::CanonFocusLock:
    case ptp::op::CanonFocusUnlock:
    case ptp::op::CanonViewFinderOn:
    case ptp::op::CanonViewFinderOff:
    case ptp::op::CanonGetPartialObjectEx: return ptp::Wait::Command;
    default: return ptp::StandardWaitOf(operation);
  }
}

void PowerShotPersonality::NoteDeviceInfo(const ptp::DeviceInfo& info) {
  keepDeviceOn_ = info.Supports(ptp::op::CanonKeepDeviceOn);
  changedList_ = info.Supports(ptp::op::CanonGetChangedReleaseParams);
  partialEx_ = info.Supports(ptp::op::CanonGetPartialObjectEx);
}

Transaction PowerShotPersonality::ReleaseRequest() const { return {.code = ptp::op::CanonRelease}; }

std::optional<Transaction> PowerShotPersonality::AutoAdjustRequest(std::uint32_t flags) const {
  return Transaction{.code = ptp::op::CanonDoAeAfAwb, .params = {flags}};
}

std::optional<Transaction> PowerShotPersonality::ChangedPropertiesRequest(std::vector<std::uint8_t>& list) const {
  // Some models (A640, SX100 IS) have no such list: the caller reads what it needs instead.
  if (!changedList_) return std::nullopt;
  return Transaction{.code = ptp::op::CanonGetChangedReleaseParams, .dataIn = &list};
}

Transaction PowerShotPersonality::ViewFinderSwitch(bool on) const {
  return {.code = on ? ptp::op::CanonViewFinderOn : ptp::op::CanonViewFinderOff};
}

Transaction PowerShotPersonality::FrameRequest(std::vector<std::uint8_t>& frame) const {
  return {.code = ptp::op::CanonGetViewFinderImage, .dataIn = &frame};
}

EventSource PowerShotPersonality::Events() const {
  return pollEvents_ ? EventSource::CheckEventQueue : EventSource::InterruptPipe;
}

Transaction PowerShotPersonality::QueueCheck(std::vector<std::uint8_t>& data, std::size_t maxIn) const {
  return {.code = ptp::op::CanonCheckEvent, .dataIn = &data, .maxIn = maxIn};
}

std::optional<Transaction> PowerShotPersonality::KeepAliveRequest(std::vector<std::uint8_t>& value) const {
  // 0x9003 where the camera lists it; otherwise a cheap read is traffic enough (real S5 IS, G9, A640 and
  // SX100 IS list no 0x9003).
  if (keepDeviceOn_) return Transaction{.code = ptp::op::CanonKeepDeviceOn};
  return Transaction{.code = ptp::op::GetDevicePropValue, .params = {ptp::prop::BatteryStatus}, .dataIn = &value};
}

std::optional<ptp::Operation> PowerShotPersonality::Deliverable(CameraCalls&, const ptp::Operation& event) {
  // A released picture reaches the library as 0xC008 "full view released" with the picture's handle in
  // P1. The virtual camera says so itself; PowerShots of the release-control family are reported (by the
  // open-source traffic dumps our protocol notes come from) to announce it as 0xC009 "request object
  // transfer" with the handle in P1, and may also send 0xC008 for the same handle: one announcement per
  // picture is delivered.
  if (event.code != ptp::ev::CanonFullViewReleased && event.code != ptp::ev::CanonThumbnailReleased) return event;
  if (event.params.empty() || event.params[0] == 0 || event.params[0] == lastReleased_) return std::nullopt;
  lastReleased_ = event.params[0];
  ptp::Operation announced = event;
  announced.code = ptp::ev::CanonFullViewReleased;
  return announced;
}

Transaction PowerShotPersonality::ChunkRequest(prObjectHandle object, std::uint32_t offset, std::uint32_t want,
                                               std::uint32_t size, std::vector<std::uint8_t>& chunk,
                                               std::vector<std::uint32_t>& response) const {
  // A camera that sends more than was asked would make the picture wrong: the read refuses it.
  Transaction transaction{.dataIn = &chunk, .responseParams = &response, .maxIn = want, .waitsForRelease = true};
  if (partialEx_) {
    const std::uint32_t position = offset == 0 ? 1u : (offset + want >= size ? 3u : 2u);
    transaction.code = ptp::op::CanonGetPartialObjectEx;
    transaction.params = {object, offset, want, position};
  } else {
    transaction.code = ptp::op::GetPartialObject;
    transaction.params = {object, offset, want};
  }
  return transaction;
}

}  // namespace sdkcore
