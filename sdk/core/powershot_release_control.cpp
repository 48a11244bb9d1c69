// Entering release control as real PowerShots need it, in the order widely used PTP software follows: the
// event-routing property (0xD045) read and set to send events everywhere, the camera's buffer sizes
// (0xD02E, 0xD02F) and DeviceInfo read, 0x9008, then the mode change awaited through the check-event queue
// and DeviceInfo read again (the camera now lists more properties). Last, events are routed to that queue
// alone and the event thread takes them from there.

#include <chrono>

#include "core/powershot_personality.h"
#include "core/sdk_settings.h"
#include "platform/message_loop.h"
#include "ptp/codes.h"

namespace sdkcore {
namespace {

// 0xD045: 1 sends events to the interrupt pipe and the check-event queue, 7 to the queue alone.
constexpr std::int64_t kRouteEverywhere = 1;
constexpr std::int64_t kRouteToQueue = 7;
// The camera's transfer buffer sizes, read before the mode change.
constexpr std::uint16_t kBufferSizeProperties[] = {0xD02E, 0xD02F};
// The mode change takes the camera a moment: asked for this often (ModeChangePollInterval() apart).
constexpr int kModeChangePolls = 10;
// An event container: the header and at most three parameters.
constexpr std::size_t kMaxEventContainer = ptp::kContainerHeaderSize + 4 * ptp::kMaxEventParameters;

prResponse ReadProperty(CameraCalls& camera, std::uint16_t code, std::vector<std::uint8_t>& value) {
  return camera.RetryWhileBusy([&] {
    return camera.Transact({.code = ptp::op::GetDevicePropValue, .params = {code}, .dataIn = &value});
  });
}

prResponse WriteProperty(CameraCalls& camera, std::uint16_t code, const std::vector<std::uint8_t>& value) {
  return camera.RetryWhileBusy([&] {
    return camera.Transact({.code = ptp::op::SetDevicePropValue, .params = {code}, .dataOut = &value});
  });
}

}  // namespace

prResponse PowerShotPersonality::EnterRemoteControl(CameraCalls& camera) {
  // Later PowerShots lack the release-control extension: their DeviceInfo does not list it, and a camera
  // that lists it anyway may still refuse it as unknown.
  if (!camera.Supports(ptp::op::CanonInitiateReleaseControl)) return prERR_NOT_SUPPORTED;
  const bool asRealCamerasNeed = ReleaseControlStartMode() == ReleaseControlStart::kAsRealCamerasNeed;
  if (asRealCamerasNeed) {
    PrepareEventRouting(camera);
    camera.ReadDeviceInfo();
  }
  const auto r = camera.Transact({.code = ptp::op::CanonInitiateReleaseControl});
  if (r == ptp::rc::OperationNotSupported || r == ptp::rc::CanonUnknownCommand) return prERR_NOT_SUPPORTED;
  // Already in release-control mode (a host before this one ended without leaving it): that is the mode
  // asked for.
  if (r != prOK && r != ptp::rc::CanonAlreadyInReleaseControl) return r;
  if (r == prOK && asRealCamerasNeed) AwaitShootingMode(camera);
  // The camera now offers more properties; learn the new list (a failure here does not undo the step).
  camera.ReadDeviceInfo();
  if (asRealCamerasNeed) RouteEventsToQueue(camera);
  return prOK;
}

prResponse PowerShotPersonality::LeaveRemoteControl(CameraCalls& camera) {
  return camera.Transact({.code = ptp::op::CanonTerminateReleaseControl});
}

void PowerShotPersonality::PrepareEventRouting(CameraCalls& camera) {
  // Each step is what real cameras are given before the mode change; one a camera refuses is left out.
  std::vector<std::uint8_t> value;
  if (camera.ListsProperty(ptp::prop::EventRouting)) {
    if (ReadProperty(camera, ptp::prop::EventRouting, value) == prOK && value.size() == 2) {
      platform::MutexLock lock(routingMutex_);
      if (!routingFound_) routingFound_ = ptp::PropValue{value};  // a second start keeps the first one's
    }
    WriteProperty(camera, ptp::prop::EventRouting, ptp::MakeValue(ptp::DataType::UInt16, kRouteEverywhere).bytes);
  }
  for (const std::uint16_t code : kBufferSizeProperties) {
    if (camera.ListsProperty(code)) ReadProperty(camera, code, value);
  }
}

void PowerShotPersonality::AwaitShootingMode(CameraCalls& camera) {
  if (!camera.Supports(ptp::op::CanonCheckEvent)) return;
  // Events taken from the queue here also went to the interrupt pipe, where the event thread reads them
  // until the routing changes: they are not delivered twice.
  for (int poll = 0; poll < kModeChangePolls; ++poll) {
    for (;;) {
      std::vector<std::uint8_t> data;
      const prResponse r = camera.Transact(QueueCheck(data, kMaxEventContainer));
      if (r == prERR_DEVICE_DISCONNECTED || r == prERR_NOT_CONNECTED) return;
      if (r != prOK || data.empty()) break;
      const auto event = ptp::ParseOperation(data);
      if (!event || event->type != ptp::ContainerType::Event) break;
      if (event->code == ptp::ev::StorageInfoChanged || event->code == ptp::ev::CanonRcPropChanged) return;
    }
    platform::Waitable pause;  // serves sent messages: this runs on the program's thread
    pause.WaitFor([] { return false; }, ModeChangePollInterval());
  }
}

void PowerShotPersonality::RouteEventsToQueue(CameraCalls& camera) {
  if (!camera.ListsProperty(ptp::prop::EventRouting) || !camera.Supports(ptp::op::CanonCheckEvent)) return;
  const auto queueOnly = ptp::MakeValue(ptp::DataType::UInt16, kRouteToQueue);
  if (WriteProperty(camera, ptp::prop::EventRouting, queueOnly.bytes) == prOK) pollEvents_ = true;
}

void PowerShotPersonality::Goodbye(CameraCalls& camera) {
  std::optional<ptp::PropValue> routing;
  {
    platform::MutexLock lock(routingMutex_);
    routing = std::exchange(routingFound_, std::nullopt);
  }
  if (routing) {
    camera.TransactLocked(
        {.code = ptp::op::SetDevicePropValue, .params = {ptp::prop::EventRouting}, .dataOut = &routing->bytes});
  }
}

}  // namespace sdkcore
