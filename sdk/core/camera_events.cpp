// The event thread of a connected camera: reads event containers from the camera and hands each to the
// event callback as a 24-byte record laid out as a PTP event container. When the link goes down it
// delivers one shutdown event (0xD001), so the owner learns that the camera is gone. While the camera is
// idle it sends the keep-alive operation now and then, so that the camera does not switch itself off.

#include <array>
#include <chrono>

#include "core/camera_object.h"
#include "core/sdk_settings.h"
#include "ptp/bytes.h"
#include "ptp/codes.h"

namespace sdkcore {
namespace {

constexpr std::chrono::milliseconds kEventPoll{200};

std::array<std::uint8_t, prEVENT_RECORD_SIZE> MakeRecord(std::uint16_t code, std::uint32_t transactionId,
                                                         std::span<const std::uint32_t> params) {
  ptp::ByteWriter writer;
  const std::size_t count = std::min(params.size(), ptp::kMaxEventParameters);
  writer.U32(static_cast<std::uint32_t>(ptp::kContainerHeaderSize + 4 * count));
  writer.U16(static_cast<std::uint16_t>(ptp::ContainerType::Event));
  writer.U16(code);
  writer.U32(transactionId);
  for (std::size_t i = 0; i < ptp::kMaxEventParameters; ++i) writer.U32(i < count ? params[i] : 0);
  std::array<std::uint8_t, prEVENT_RECORD_SIZE> record{};
  std::copy(writer.data().begin(), writer.data().end(), record.begin());
  return record;
}

}  // namespace

prResponse CameraObject::SetEventCallback(prContext context, prEventCallback callback) {
  if (callback == nullptr) return prERR_INVALID_PARAMETER;
  if (!connected_) return prERR_NOT_CONNECTED;
  eventCallback_.Set(context, callback);
  return prOK;
}

prResponse CameraObject::ClearEventCallback() {
  if (!eventCallback_.IsSet()) return prERR_NOT_STARTED;
  eventCallback_.Clear();
  return prOK;
}

void CameraObject::EventLoop() {
  while (!eventStop_) {
    const auto session = CurrentSession();
    if (!session) return;
    bool linkDown = false;
    const auto event = session->ReadEvent(kEventPoll, linkDown);
    if (eventStop_) return;
    if (event) {
      DeliverEvent(*event);
    } else if (!linkDown) {
      KeepAlive();
    } else {
      if (!shutdownDelivered_) {
        shutdownDelivered_ = true;
        DeliverEvent({.type = ptp::ContainerType::Event, .code = ptp::ev::Shutdown});
      }
      return;
    }
  }
}

void CameraObject::KeepAlive() {
  const auto lastEnd =
      std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastTransactionEnd_.load()));
  if (eventStop_ || std::chrono::steady_clock::now() - lastEnd < KeepAliveInterval()) return;
  if (!CameraSupports(ptp::op::CanonKeepDeviceOn)) return;
  Simple(ptp::op::CanonKeepDeviceOn);  // also when it fails: the next one is due an interval later
  lastTransactionEnd_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

void CameraObject::DeliverEvent(const ptp::Operation& event) {
  if (event.code == ptp::ev::Shutdown) shutdownDelivered_ = true;
  std::uint16_t code = event.code;
  // A released picture reaches the library as 0xC008 "full view released" with the picture's handle in
  // P1. The virtual camera says so itself; PowerShots of the release-control family are reported (by the
  // open-source traffic dumps our protocol notes come from) to announce it as 0xC009 "request object
  // transfer" with the handle in P1, and may also send 0xC008 for the same handle: one announcement per
  // picture is delivered.
  if (code == ptp::ev::CanonFullViewReleased || code == ptp::ev::CanonThumbnailReleased) {
    if (event.params.empty() || event.params[0] == 0 || event.params[0] == lastReleased_) return;
    lastReleased_ = event.params[0];
    code = ptp::ev::CanonFullViewReleased;
  }
  auto record = MakeRecord(code, event.transactionId, event.params);
  eventCallback_.Invoke([&](prEventCallback callback, void* context) { callback(handle_, context, record.data()); });
}

}  // namespace sdkcore
