// Entering release control as real PowerShots need it, in the order widely used PTP software follows: the
// event-routing property (0xD045) read and set to send events everywhere, the camera's buffer sizes
// (0xD02E, 0xD02F) and DeviceInfo read, 0x9008, then the mode change awaited through the check-event queue
// and DeviceInfo read again (the camera now lists more properties). Last, events are routed to that queue
// alone and the event thread takes them from there (camera_events.cpp).

#include <algorithm>
#include <chrono>

#include "core/camera_object.h"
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

}  // namespace

bool CameraObject::ListsProperty(std::uint16_t code) {
  platform::MutexLock state(stateMutex_);
  if (!deviceInfo_) return false;
  const auto& listed = deviceInfo_->deviceProperties;
  return std::find(listed.begin(), listed.end(), code) != listed.end();
}

bool CameraObject::ListsEvent(std::uint16_t code) {
  platform::MutexLock state(stateMutex_);
  if (!deviceInfo_) return false;
  const auto& listed = deviceInfo_->events;
  return std::find(listed.begin(), listed.end(), code) != listed.end();
}

prResponse CameraObject::InitiateReleaseControl() {
  // Later PowerShots lack the release-control extension: their DeviceInfo does not list it, and a camera
  // that lists it anyway may still refuse it as unknown.
  if (!CameraSupports(ptp::op::CanonInitiateReleaseControl) && connected_) return prERR_NOT_SUPPORTED;
  const bool asRealCamerasNeed = ReleaseControlStartMode() == ReleaseControlStart::kAsRealCamerasNeed;
  std::vector<std::uint8_t> dataset;
  if (asRealCamerasNeed) {
    PrepareEventRouting();
    GetDeviceInfo(dataset);
  }
  const auto r = Simple(ptp::op::CanonInitiateReleaseControl);
  if (r == ptp::rc::OperationNotSupported || r == ptp::rc::CanonUnknownCommand) return prERR_NOT_SUPPORTED;
  // Already in release-control mode (a host before this one ended without leaving it): that is the mode
  // asked for.
  if (r != prOK && r != ptp::rc::CanonAlreadyInReleaseControl) return r;
  if (r == prOK && asRealCamerasNeed) AwaitShootingMode();
  // The camera now offers more properties; learn the new list (a failure here does not undo the step).
  GetDeviceInfo(dataset);
  if (asRealCamerasNeed) RouteEventsToQueue();
  return prOK;
}

void CameraObject::PrepareEventRouting() {
  // Each step is what real cameras are given before the mode change; one a camera refuses is left out.
  std::vector<std::uint8_t> value;
  if (ListsProperty(ptp::prop::EventRouting)) {
    if (GetDevicePropValue(ptp::prop::EventRouting, value) == prOK && value.size() == 2) {
      platform::MutexLock state(stateMutex_);
      if (!routingFound_) routingFound_ = ptp::PropValue{value};  // a second start keeps the first one's
    }
    SetDevicePropValue(ptp::prop::EventRouting, ptp::MakeValue(ptp::DataType::UInt16, kRouteEverywhere).bytes);
  }
  for (const std::uint16_t code : kBufferSizeProperties) {
    if (ListsProperty(code)) GetDevicePropValue(code, value);
  }
}

void CameraObject::AwaitShootingMode() {
  if (!CameraSupports(ptp::op::CanonCheckEvent)) return;
  // Events taken from the queue here also went to the interrupt pipe, where the event thread reads them
  // until the routing changes: they are not delivered twice.
  for (int poll = 0; poll < kModeChangePolls; ++poll) {
    bool linkDown = false;
    while (const auto event = PollEvent(linkDown)) {
      if (event->code == ptp::ev::StorageInfoChanged || event->code == ptp::ev::CanonRcPropChanged) return;
    }
    if (linkDown) return;
    platform::Waitable pause;  // serves sent messages: this runs on the program's thread
    pause.WaitFor([] { return false; }, ModeChangePollInterval());
  }
}

void CameraObject::RouteEventsToQueue() {
  if (!ListsProperty(ptp::prop::EventRouting) || !CameraSupports(ptp::op::CanonCheckEvent)) return;
  const auto queueOnly = ptp::MakeValue(ptp::DataType::UInt16, kRouteToQueue);
  if (SetDevicePropValue(ptp::prop::EventRouting, queueOnly.bytes) == prOK) pollEvents_ = true;
}

}  // namespace sdkcore
