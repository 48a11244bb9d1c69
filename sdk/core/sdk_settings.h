#pragma once
// Settings of the SDK that tests adjust: the session time-outs (short ones keep fault tests fast).

#include "ptp/session.h"

namespace sdkcore {

ptp::SessionTimeouts SessionTimeouts();
void SetSessionTimeouts(ptp::SessionTimeouts timeouts);

}  // namespace sdkcore
