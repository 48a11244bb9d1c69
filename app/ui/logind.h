#pragma once
// systemd-logind on the system D-Bus: powering the computer off and holding off sleep during a series.
// Without a system bus or logind (containers, CI, tests) every call fails cleanly and writes a warning to
// the program's standard error (the session's journal).

#include <memory>
#include <string>

#include "core/services.h"

namespace lum::ui {

// Manager.CanPowerOff, and when it answers "yes" or "challenge", Manager.PowerOff without interaction.
// False (with a warning) when either is refused or fails.
bool LogindPowerOff();

// Manager.Inhibit("sleep:idle", "LUM", why, "block"); the lock is the file descriptor in the result and is
// released when the returned object goes. Null (with a warning) when logind cannot be reached.
std::unique_ptr<SleepInhibitor> LogindInhibitSleep(const std::string& why);

}  // namespace lum::ui
