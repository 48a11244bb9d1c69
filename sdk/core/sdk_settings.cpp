#include "core/sdk_settings.h"

#include <mutex>

namespace sdkcore {
namespace {
std::mutex settingsMutex;
ptp::SessionTimeouts currentTimeouts;
// PowerShots switch themselves off after a minute or more without traffic.
std::chrono::milliseconds keepAliveInterval{15000};
}  // namespace

ptp::SessionTimeouts SessionTimeouts() {
  std::lock_guard lock(settingsMutex);
  return currentTimeouts;
}

void SetSessionTimeouts(ptp::SessionTimeouts timeouts) {
  std::lock_guard lock(settingsMutex);
  currentTimeouts = timeouts;
}

std::chrono::milliseconds KeepAliveInterval() {
  std::lock_guard lock(settingsMutex);
  return keepAliveInterval;
}

void SetKeepAliveInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(settingsMutex);
  keepAliveInterval = interval;
}

}  // namespace sdkcore
