#include "core/sdk_settings.h"

#include <mutex>

namespace sdkcore {
namespace {
std::mutex settingsMutex;
ptp::SessionTimeouts currentTimeouts;
}  // namespace

ptp::SessionTimeouts SessionTimeouts() {
  std::lock_guard lock(settingsMutex);
  return currentTimeouts;
}

void SetSessionTimeouts(ptp::SessionTimeouts timeouts) {
  std::lock_guard lock(settingsMutex);
  currentTimeouts = timeouts;
}

}  // namespace sdkcore
