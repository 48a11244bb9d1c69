#pragma once
// The rungs of a camera connection's ladder and the moves between them. The five bring-up steps climb one
// rung each; the five teardown steps go down. A move the table refuses is a programming fault: the
// connection logs it and stays where it is.

#include <cstdint>

namespace camera {

enum class ConnectionState : std::uint8_t {
  kNoObject,        // no SDK camera object (or none since the last destroy)
  kCreated,         // the SDK's camera object exists
  kConnected,       // its link to the camera is open
  kReleaseControl,  // remote release control is initiated
  kReady,           // the event callback is set: fully connected once the device information is read
};

// Up one rung at a time only (no step may be skipped on the way up). Down by any number of rungs: the
// teardown goes on after a step fails, so a later step may leave an upper rung behind, and destroying the
// camera object ends every rung. Staying put is not a move.
constexpr bool ConnectionTransitionAllowed(ConnectionState from, ConnectionState to) {
  const int rungFrom = static_cast<int>(from);
  const int rungTo = static_cast<int>(to);
  const bool known =
      rungFrom <= static_cast<int>(ConnectionState::kReady) && rungTo <= static_cast<int>(ConnectionState::kReady);
  return known && (rungTo == rungFrom + 1 || rungTo < rungFrom);
}

constexpr const char* ConnectionStateName(ConnectionState state) {
  switch (state) {
    case ConnectionState::kNoObject: return "no camera object";
    case ConnectionState::kCreated: return "camera object created";
    case ConnectionState::kConnected: return "connected";
    case ConnectionState::kReleaseControl: return "release control initiated";
    case ConnectionState::kReady: return "event callback set";
  }
  return "unknown";
}

}  // namespace camera
