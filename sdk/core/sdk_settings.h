#pragma once
// Settings of the SDK that tests adjust: the session time-outs (short ones keep fault tests fast) and how
// long a connected camera may stay idle before it is told to stay on.

#include <chrono>

#include "ptp/session.h"

namespace sdkcore {

ptp::SessionTimeouts SessionTimeouts();
void SetSessionTimeouts(ptp::SessionTimeouts timeouts);
std::chrono::milliseconds KeepAliveInterval();
void SetKeepAliveInterval(std::chrono::milliseconds interval);

}  // namespace sdkcore
