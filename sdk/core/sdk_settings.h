#pragma once
// Settings of the SDK that tests adjust: the session time-outs (short ones keep fault tests fast), how
// long a connected camera may stay idle before it is told to stay on, and the pauses of release control's
// start (none keeps a scripted camera's run short).

#include <chrono>

#include "ptp/session.h"

namespace sdkcore {

ptp::SessionTimeouts SessionTimeouts();
void SetSessionTimeouts(ptp::SessionTimeouts timeouts);
// How release control is entered: as real PowerShots need it (event routing, buffer sizes, the mode change
// awaited, events then polled from the check-event queue), or directly (0x9008 and DeviceInfo only, events
// from the interrupt pipe), which benchmarks measure the first against.
enum class ReleaseControlStart { kAsRealCamerasNeed, kDirect };
ReleaseControlStart ReleaseControlStartMode();
void SetReleaseControlStartMode(ReleaseControlStart mode);
// The pause between two checks whether the camera has changed its mode after 0x9008.
std::chrono::milliseconds ModeChangePollInterval();
void SetModeChangePollInterval(std::chrono::milliseconds interval);
// How long a release or a property call waits for a camera that answers "device busy".
std::chrono::milliseconds BusyRetryBudget();
void SetBusyRetryBudget(std::chrono::milliseconds budget);
std::chrono::milliseconds KeepAliveInterval();
void SetKeepAliveInterval(std::chrono::milliseconds interval);

}  // namespace sdkcore
