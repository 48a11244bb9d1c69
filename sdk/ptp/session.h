#pragma once
// The host side of a PTP session over a Transport: one transaction at a time (command, optional data
// phase in either direction, response), and the reading of event containers from the interrupt endpoint.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ptp/container.h"
#include "ptp/transport.h"

namespace ptp {

struct Result {
  enum class Kind { Response, LinkDown, Timeout, Protocol, IoError };
  Kind kind = Kind::Response;
  std::uint16_t code = 0;  // the response code when kind is Response
  std::vector<std::uint32_t> params;

  bool ok() const { return kind == Kind::Response && code == rc::OK; }
};

struct SessionTimeouts {
  std::chrono::milliseconds command{20000};
  std::chrono::milliseconds capture{60000};
  // The small requests a session repeats all the time (the event check, a live-view frame): a camera
  // answers them at once, so that one that stopped answering is found within seconds.
  std::chrono::milliseconds quick{3000};
  // Opening the session: some cameras do not answer the first tries at once.
  std::chrono::milliseconds start{1500};
};

class Session {
 public:
  explicit Session(std::unique_ptr<Transport> transport, SessionTimeouts timeouts = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the session (id 1), trying up to three times when the camera does not answer in time. A camera
  // that answers "session already open" (left open by an earlier program) counts as open.
  Result Open();
  Result Close();

  // A transaction without data phase, with data to the camera, or with data from the camera. Data from
  // the camera is limited to maxIn bytes (a longer data phase fails as Protocol). Not thread-safe: callers
  // run one transaction at a time.
  Result Run(std::uint16_t code, std::span<const std::uint32_t> params);
  Result RunOut(std::uint16_t code, std::span<const std::uint32_t> params, std::span<const std::uint8_t> data);
  Result RunIn(std::uint16_t code, std::span<const std::uint32_t> params, std::vector<std::uint8_t>& data,
               std::size_t maxIn = 64u << 20);

  // Reads one event from the interrupt endpoint; nullopt on timeout. Sets `linkDown` when the link is gone.
  // May run on another thread beside a transaction (it uses only the interrupt endpoint); an event split
  // over several reads is joined, and malformed event containers are dropped.
  std::optional<Operation> ReadEvent(std::chrono::milliseconds timeout, bool& linkDown);

  // Ends waiting calls and fails later ones (called when the device goes away or the session is torn down).
  void CloseLink();
  bool LinkDown() const;

  void SetTimeouts(SessionTimeouts timeouts);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ptp
