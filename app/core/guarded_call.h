#pragma once
// The boundary between a window's event handler and the camera library: the library's operations may
// raise (a log or report file that cannot be written, memory). Such a failure ends the action with the
// two-part error box instead of leaving the handler.

#include <exception>
#include <functional>
#include <string>

namespace lum {

class Services;

// Runs `action`; on an exception shows the error box with `what` and the exception's description as the
// reason. True when the action returned normally.
bool GuardedCall(Services& services, const std::string& what, const std::function<void()>& action);

// A readable reason from an exception's description, which may be UTF-8 or the library's code page 1251.
std::string ExceptionReason(const std::exception& failure);

}  // namespace lum
