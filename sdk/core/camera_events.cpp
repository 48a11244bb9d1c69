// The event thread of a connected camera: reads event containers from the camera (from the interrupt pipe
// or the camera's queue, as its personality says) and hands each the personality lets through to the
// event callback as a 24-byte record laid out as a PTP event container. When the link goes down it
// delivers one shutdown event (0xD001), so the owner learns that the camera is gone. While the camera is
// idle it asks the personality's keep-alive question now and then, so that the camera does not switch
// itself off.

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
// library within this (plus one transaction), and an idle camera costs a few transactions a second. While
// a released picture is awaited the queue is asked more often: the picture is fetched the moment it is
// announced.
constexpr std::chrono::milliseconds kQueuePollInterval{60};
constexpr std::chrono::milliseconds kPicturePollInterval{5};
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
    const auto personality = CurrentPersonality();
    if (!session || !personality) return;
    bool linkDown = false;
    // One source at a time, so that no event comes twice: the camera's queue once the camera routes
    // events there alone, the interrupt pipe before (and always, for most cameras).
    const bool polling = personality->Events() == EventSource::CheckEventQueue;
    const auto event = polling ? PollEvent(*personality, linkDown) : session->ReadEvent(kEventPoll, linkDown);
    if (eventStop_) return;
    if (event) {
      ptp::Operation delivered = *event;
      // P1 of a shutdown is the SDK's own word (why it gave the camera up); the camera's says nothing.
      if (delivered.code == ptp::ev::Shutdown) delivered.params.clear();
      DeliverEvent(*personality, delivered);
    } else if (linkDown) {
      // Given up for not answering, or gone: the owner tells the user which.
      if (!shutdownDelivered_) DeliverShutdown(session->NotAnswering() ? prSHUTDOWN_NOT_ANSWERING : 0);
      return;
    } else if (polling) {
      if (!WaitBeforeNextPoll()) return;  // the polls themselves keep the camera awake
    } else {
      KeepAlive(*personality);
    }
  }
}

std::optional<ptp::Operation> CameraObject::PollEvent(Personality& personality, bool& linkDown) {
  std::vector<std::uint8_t> data;
  prResponse result;
  if (!AwaitRelease()) return std::nullopt;  // the camera is taking a picture: asked again shortly
  {
    platform::ServingMutexLock lock(sessionLock_);
    result = TransactLocked(personality.QueueCheck(data, kMaxEventContainer));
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
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const bool pictureAwaited = now < pictureAwaitedUntil_.load();
  platform::MutexLock lock(eventWakeMutex_);
  eventWake_.WaitFor(eventWakeMutex_, pictureAwaited ? kPicturePollInterval : kQueuePollInterval,
                     [this]() LUM_REQUIRES(eventWakeMutex_) {
    return eventStop_.load() || pollSoon_.exchange(false);
  });
  return !eventStop_;
}

void CameraObject::KeepAlive(Personality& personality) {
  const auto lastEnd =
      std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastTransactionEnd_.load()));
  if (eventStop_ || std::chrono::steady_clock::now() - lastEnd < KeepAliveInterval()) return;
  // Also when it fails: the next one is due an interval later.
  std::vector<std::uint8_t> value;
  if (const auto request = personality.KeepAliveRequest(value)) Transact(*request);
  lastTransactionEnd_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

void CameraObject::DeliverEvent(Personality& personality, const ptp::Operation& event) {
  if (event.code == ptp::ev::Shutdown) shutdownDelivered_ = true;
  const auto delivered = personality.Deliverable(*this, event);
  if (!delivered) return;
  if (delivered->code == prEVENT_FULL_VIEW_RELEASED) pictureAwaitedUntil_ = 0;
  NoteCaptureEvent(delivered->code);
  auto record = MakeRecord(delivered->code, delivered->transactionId, delivered->params);
  eventCallback_.Invoke([&](prEventCallback callback, void* context) { callback(handle_, context, record.data()); });
}

void CameraObject::DeliverShutdown(std::uint32_t reason) {
  shutdownDelivered_ = true;
  auto record = MakeRecord(ptp::ev::Shutdown, 0, std::vector<std::uint32_t>{reason});
  eventCallback_.Invoke([&](prEventCallback callback, void* context) { callback(handle_, context, record.data()); });
}

}  // namespace sdkcore
