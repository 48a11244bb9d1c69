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
#include "ptp/container.h"

namespace sdkcore {
namespace {

constexpr std::chrono::milliseconds kEventPoll{200};
// How long the event thread waits between two empty answers of the check-event queue: an event reaches the
// library within this (plus one transaction), and an idle camera costs a few transactions a second.
constexpr std::chrono::milliseconds kQueuePollInterval{60};
// An event container: the header and at most three parameters.
constexpr std::size_t kMaxEventContainer = ptp::kContainerHeaderSize + 4 * ptp::kMaxEventParameters;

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
    // One source at a time, so that no event comes twice: the check-event queue once the camera routes
    // events there alone, the interrupt pipe before.
    const bool polling = pollEvents_.load();
    const auto event = polling ? PollEvent(linkDown) : session->ReadEvent(kEventPoll, linkDown);
    if (eventStop_) return;
    if (event) {
      ptp::Operation delivered = *event;
      // P1 of a shutdown is the SDK's own word (why it gave the camera up); the camera's says nothing.
      if (delivered.code == ptp::ev::Shutdown) delivered.params.clear();
      DeliverEvent(delivered);
    } else if (linkDown) {
      if (!shutdownDelivered_) {
        shutdownDelivered_ = true;
        // Given up for not answering, or gone: the owner tells the user which.
        const std::uint32_t reason = session->NotAnswering() ? prSHUTDOWN_NOT_ANSWERING : 0;
        DeliverEvent({.type = ptp::ContainerType::Event, .code = ptp::ev::Shutdown, .params = {reason}});
      }
      return;
    } else if (polling) {
      if (!WaitBeforeNextPoll()) return;  // the polls themselves keep the camera awake
    } else {
      KeepAlive();
    }
  }
}

std::optional<ptp::Operation> CameraObject::PollEvent(bool& linkDown) {
  std::vector<std::uint8_t> data;
  prResponse result;
  if (!AwaitRelease()) return std::nullopt;  // the camera is taking a picture: asked again shortly
  {
    platform::ServingMutexLock lock(sessionLock_);
    result = TransactLocked({.code = ptp::op::CanonCheckEvent, .dataIn = &data, .maxIn = kMaxEventContainer});
  }
  if (result == prERR_DEVICE_DISCONNECTED || result == prERR_NOT_CONNECTED) {
    linkDown = true;
    return std::nullopt;
  }
  if (result != prOK || data.empty()) return std::nullopt;  // nothing queued, or the camera was not ready
  auto event = ptp::ParseOperation(data);
  if (!event || event->type != ptp::ContainerType::Event) return std::nullopt;
  return event;
}

bool CameraObject::WaitBeforeNextPoll() {
  platform::MutexLock lock(eventWakeMutex_);
  eventWake_.WaitFor(eventWakeMutex_, kQueuePollInterval, [this]() LUM_REQUIRES(eventWakeMutex_) {
    return eventStop_.load();
  });
  return !eventStop_;
}

void CameraObject::KeepAlive() {
  const auto lastEnd =
      std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastTransactionEnd_.load()));
  if (eventStop_ || std::chrono::steady_clock::now() - lastEnd < KeepAliveInterval()) return;
  // 0x9003 where the camera lists it; otherwise a cheap read is traffic enough (real S5 IS, G9, A640 and
  // SX100 IS list no 0x9003). Also when it fails: the next one is due an interval later.
  if (CameraSupports(ptp::op::CanonKeepDeviceOn)) {
    Simple(ptp::op::CanonKeepDeviceOn);
  } else {
    std::vector<std::uint8_t> value;
    Transact({.code = ptp::op::GetDevicePropValue, .params = {ptp::prop::BatteryStatus}, .dataIn = &value});
  }
  lastTransactionEnd_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

void CameraObject::DeliverEvent(const ptp::Operation& event) {
  if (event.code == ptp::ev::Shutdown) shutdownDelivered_ = true;
  NoteCaptureEvent(event.code);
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
