#pragma once
// The host side of a PTP session over a Transport: one transaction at a time (command, optional data
// phase in either direction, response), and the reading of event containers from the interrupt endpoint.

#include <chrono>
#include <cstdint>
#include <functional>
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

// How long the host waits for the camera, by what the operation asks of it (Wait). A transaction that runs out of
// time is cancelled; a camera that takes neither the cancellation nor, after a cancelled transaction, the
// next one counts as not answering (LinkDown, NotAnswering), so that nothing waits on it again.
struct SessionTimeouts {
  // Operations that move the lens or focus (release control, AE/AF, the view finder switched), and the
  // reads of a picture's chunks.
  std::chrono::milliseconds command{8000};
  // The release: the exposure itself, a long one included.
  std::chrono::milliseconds capture{60000};
  // Everything a camera answers at once: property descriptions, reads and writes, the device's and an
  // object's information, the event check, a live-view frame, keep-alive, closing the session. A camera
  // that answers none of these in this time has stopped answering; the program's thread waits no longer.
  std::chrono::milliseconds quick{1500};
  // Opening the session: some cameras do not answer the first tries at once.
  std::chrono::milliseconds start{1500};
};

// Which of the time-outs an operation takes.
enum class Wait { Quick, Command, Capture, Start };
// The standard's operations: OpenSession the start time-out, InitiateCapture the capture time-out, the
// picture transfers the command time-out, everything else a camera answers at once; an operation the
// standard does not know takes the command time-out. A kind of camera adds its own (SetWaitOf).
Wait StandardWaitOf(std::uint16_t operation);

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
  // The link is down because the camera stopped answering (it may still be on the bus), not because the
  // device went away or the session was closed.
  bool NotAnswering() const;

  void SetTimeouts(SessionTimeouts timeouts);
  // Which time-out each operation takes from now on (StandardWaitOf until set).
  void SetWaitOf(std::function<Wait(std::uint16_t operation)> waitOf);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ptp
