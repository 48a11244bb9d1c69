#include "core/sdk_settings.h"

#include "platform/mutex.h"

namespace sdkcore {
namespace {
platform::Mutex settingsMutex;
ptp::SessionTimeouts currentTimeouts LUM_GUARDED_BY(settingsMutex);
// PowerShots switch themselves off after a minute or more without traffic.
std::chrono::milliseconds keepAliveInterval LUM_GUARDED_BY(settingsMutex){15000};
// A camera is busy for a few seconds at most after a release (storing the picture) or while its lens moves.
std::chrono::milliseconds busyRetryBudget LUM_GUARDED_BY(settingsMutex){5000};
ReleaseControlStart releaseControlStart LUM_GUARDED_BY(settingsMutex) = ReleaseControlStart::kAsRealCamerasNeed;
// The mode change takes the camera a moment (the lens comes out).
std::chrono::milliseconds modeChangePollInterval LUM_GUARDED_BY(settingsMutex){50};
}  // namespace

ptp::SessionTimeouts SessionTimeouts() {
  platform::MutexLock lock(settingsMutex);
  return currentTimeouts;
}

void SetSessionTimeouts(ptp::SessionTimeouts timeouts) {
  platform::MutexLock lock(settingsMutex);
  currentTimeouts = timeouts;
}

ReleaseControlStart ReleaseControlStartMode() {
  platform::MutexLock lock(settingsMutex);
  return releaseControlStart;
}

void SetReleaseControlStartMode(ReleaseControlStart mode) {
  platform::MutexLock lock(settingsMutex);
  releaseControlStart = mode;
}

std::chrono::milliseconds ModeChangePollInterval() {
  platform::MutexLock lock(settingsMutex);
  return modeChangePollInterval;
}

void SetModeChangePollInterval(std::chrono::milliseconds interval) {
  platform::MutexLock lock(settingsMutex);
  modeChangePollInterval = interval;
}

std::chrono::milliseconds BusyRetryBudget() {
  platform::MutexLock lock(settingsMutex);
  return busyRetryBudget;
}

void SetBusyRetryBudget(std::chrono::milliseconds budget) {
  platform::MutexLock lock(settingsMutex);
  busyRetryBudget = budget;
}

std::chrono::milliseconds KeepAliveInterval() {
  platform::MutexLock lock(settingsMutex);
  return keepAliveInterval;
}

void SetKeepAliveInterval(std::chrono::milliseconds interval) {
  platform::MutexLock lock(settingsMutex);
  keepAliveInterval = interval;
}

}  // namespace sdkcore
