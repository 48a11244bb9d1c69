#include "ptp/session.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/mutex.h"
#include "ptp/container_reader.h"
#include "ptp/event_assembler.h"

namespace ptp {

namespace {

// OpenSession travels with transaction id 0; numbered transactions start at 1.
constexpr std::uint32_t kSessionId = 1;
constexpr std::uint32_t kOpenSessionTransactionId = 0;
// 0xFFFFFFFF is reserved; after 0xFFFFFFFE the count starts again at 1.
constexpr std::uint32_t kLastTransactionId = 0xFFFFFFFE;
// The largest response ReadFor accepts after the data phase: a header and the full set of
// parameters.
constexpr std::size_t kMaxResponseLength = kContainerHeaderSize + 4 * kMaxParameters;
// The u32 length field counts the 12-byte header too, which leaves 0xFFFFFFF3 bytes for the
// payload.
constexpr std::size_t kMaxDataPayload = std::numeric_limits<std::uint32_t>::max() - kContainerHeaderSize;

Result Failure(Result::Kind kind) { return Result{kind, 0, {}}; }

// Ok has no failure to map to; it shares the Protocol result so that the switch covers each
// outcome.
Result::Kind ToResultKind(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Timeout: return Result::Kind::Timeout;
    case ReadOutcome::LinkDown: return Result::Kind::LinkDown;
    case ReadOutcome::IoError: return Result::Kind::IoError;
    case ReadOutcome::Ok:
    case ReadOutcome::Protocol: break;
  }
  return Result::Kind::Protocol;
}

}  // namespace

Wait StandardWaitOf(std::uint16_t operation) {
  switch (operation) {
    case op::OpenSession: return Wait::Start;
    case op::InitiateCapture: return Wait::Capture;
    case op::GetObject:
    case op::GetThumb:
    case op::GetPartialObject: return Wait::Command;
    default: break;
  }
  // The standard's own operations answer at once; a vendor's (0x9000 and up) may move the lens.
  return operation >= 0x1000 && operation < 0x2000 ? Wait::Quick : Wait::Command;
}

struct Session::Impl {
  explicit Impl(std::unique_ptr<Transport> link, SessionTimeouts initial)
      : transport(std::move(link)), timeouts(initial) {}

  std::unique_ptr<Transport> transport;

  mutable platform::Mutex timeoutsMutex;
  SessionTimeouts timeouts LUM_GUARDED_BY(timeoutsMutex);
  std::function<Wait(std::uint16_t)> waitOf LUM_GUARDED_BY(timeoutsMutex) = StandardWaitOf;

  std::atomic<bool> linkDown{false};
  std::atomic<bool> notAnswering{false};
  // Separate from linkDown, because a link found dead still has to be closed once.
  std::atomic<bool> closed{false};

  // Used by the transaction thread only.
  std::uint32_t nextTransactionId = 1;
  // Transactions in a row that ran out of time although the camera took their cancellation.
  int timeoutsInARow = 0;

  // The event reader's state; ReadEvent may run beside a transaction.
  platform::Mutex eventMutex;
  EventAssembler events LUM_GUARDED_BY(eventMutex);

  std::chrono::milliseconds TimeoutFor(std::uint16_t code) const {
    platform::MutexLock lock(timeoutsMutex);
    switch (waitOf(code)) {
      case Wait::Quick: return timeouts.quick;
      case Wait::Capture: return timeouts.capture;
      case Wait::Start: return timeouts.start;
      case Wait::Command: break;
    }
    return timeouts.command;
  }

  // Ids are used up even by calls that fail before anything is sent.
  std::uint32_t TakeTransactionId() {
    const std::uint32_t id = nextTransactionId;
    nextTransactionId = id >= kLastTransactionId ? 1 : id + 1;
    return id;
  }

  // Maps a failed read or write to a result, noting a link that went away. Any other failure leaves the
  // rest of the transaction in the pipe: reset the device's side so the next transaction starts clean. A
  // camera that answered neither the transaction in time nor the reset after it, or that let a second
  // transaction in a row run out of time, answers nothing: it counts as not answering, so that no later
  // call waits on it again.
  Result Failed(ReadOutcome outcome) {
    if (outcome == ReadOutcome::LinkDown) {
      linkDown = true;
      return Failure(Result::Kind::LinkDown);
    }
    const LinkStatus reset = transport->Reset();
    if (reset == LinkStatus::Disconnected) {
      linkDown = true;
      return Failure(Result::Kind::LinkDown);
    }
    if (outcome == ReadOutcome::Timeout && (reset != LinkStatus::Ok || ++timeoutsInARow >= 2)) {
      GiveUp();
      return Failure(Result::Kind::LinkDown);
    }
    return Failure(ToResultKind(outcome));
  }

  void GiveUp() {
    if (!linkDown) notAnswering = true;
    linkDown = true;
  }

  // Reads the next container of transaction `id`, skipping late answers to the few transactions before it
  // (a camera may still answer one that timed out).
  ReadOutcome ReadFor(std::uint32_t id, std::size_t maxLength, std::chrono::milliseconds timeout,
                      IncomingContainer& container) {
    constexpr std::uint32_t kStaleWindow = 16;
    constexpr int kMaxSkipped = 8;
    // After eight skipped containers the next one is returned whatever it is; the caller's id
    // check then refuses it if it is stale. This bounds the wait on a camera that keeps sending
    // old answers.
    for (int skipped = 0;; ++skipped) {
      const auto read = ReadContainer(*transport, maxLength, timeout, container);
      if (read != ReadOutcome::Ok || skipped == kMaxSkipped) return read;
      // Unsigned subtraction lets the window span the restart of the count: for id 1, an answer to
      // 0xFFFFFFFE has age 3 and is skipped. An id ahead of ours wraps to a huge age and is not
      // taken as stale.
      const std::uint32_t age = id - container.header.transactionId;
      const bool stale = age >= 1 && age <= kStaleWindow && container.header.type != ContainerType::Event;
      if (!stale) return read;
    }
  }

  ReadOutcome Send(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout) {
    return FromLinkStatus(transport->BulkOut(bytes, timeout));
  }

  // The response container of transaction `id`, already read or read now.
  Result Response(const IncomingContainer& container, std::uint32_t id) {
    timeoutsInARow = 0;  // the camera answers
    const auto response = ParseOperation(container.bytes);
    if (!response || response->type != ContainerType::Response || response->transactionId != id)
      return Failure(Result::Kind::Protocol);
    return Result{Result::Kind::Response, response->code, response->params};
  }

  // The pointers choose the data phase: null means none, while a dataOut that points to an empty
  // span still sends a data container with just its header. A result of kind Response means the
  // camera answered, even with an error code; other kinds mean the exchange itself failed.
  Result Transact(std::uint16_t code, std::span<const std::uint32_t> params, std::uint32_t id,
                  const std::span<const std::uint8_t>* dataOut, std::vector<std::uint8_t>* dataIn, std::size_t maxIn) {
    // Cleared first, so that an early return leaves no data from a previous call.
    if (dataIn) dataIn->clear();
    if (linkDown) return Failure(Result::Kind::LinkDown);
    // Refused before anything is sent, so the pipe is untouched and no reset is needed.
    if (params.size() > kMaxParameters || (dataOut && dataOut->size() > kMaxDataPayload))
      return Failure(Result::Kind::Protocol);
    const auto timeout = TimeoutFor(code);

    const Operation command{ContainerType::Command, code, id, {params.begin(), params.end()}};
    if (const auto sent = Send(EncodeOperation(command), timeout); sent != ReadOutcome::Ok) return Failed(sent);
    if (dataOut) {
      if (const auto sent = Send(EncodeData(code, id, *dataOut), timeout); sent != ReadOutcome::Ok) return Failed(sent);
    }

    IncomingContainer container;
    if (dataIn) {
      // Capping maxIn first keeps the sum within the u32 length field: the largest limit gives
      // exactly 0xFFFFFFFF.
      const std::size_t maxLength = kContainerHeaderSize + std::min(maxIn, kMaxDataPayload);
      if (const auto read = ReadFor(id, maxLength, timeout, container); read != ReadOutcome::Ok) return Failed(read);
      // A response instead of data ends the operation without a data phase.
      if (container.header.type == ContainerType::Response) {
        // The id is checked here as well; a response that belongs to another transaction counts as
        // a protocol failure and resets the device's side.
        Result result = Response(container, id);
        return result.kind == Result::Kind::Response ? result : Failed(ReadOutcome::Protocol);
      }
      if (container.header.type != ContainerType::Data || container.header.code != code ||
          container.header.transactionId != id)
        return Failed(ReadOutcome::Protocol);
      // The caller gets the payload without the header.
      dataIn->assign(container.bytes.begin() + kContainerHeaderSize, container.bytes.end());
    }

    if (const auto read = ReadFor(id, kMaxResponseLength, timeout, container); read != ReadOutcome::Ok) {
      // The payload is handed over only together with a valid response; without one the caller
      // could take an unconfirmed transfer for a complete one.
      if (dataIn) dataIn->clear();
      return Failed(read);
    }
    Result result = Response(container, id);
    if (result.kind != Result::Kind::Response) {
      if (dataIn) dataIn->clear();
      return Failed(ReadOutcome::Protocol);
    }
    return result;
  }
};

Session::Session(std::unique_ptr<Transport> transport, SessionTimeouts timeouts)
    : impl_(std::make_unique<Impl>(std::move(transport), timeouts)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs. It does not send
// CloseSession; callers do that through Close.
Session::~Session() = default;

Result Session::Open() {
  constexpr int kOpenAttempts = 3;
  const std::uint32_t params[] = {kSessionId};
  Result result;
  // Only a timeout is retried. If the reset after it fails as well, Failed reports LinkDown
  // instead and the loop ends.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    result = impl_->Transact(op::OpenSession, params, kOpenSessionTransactionId, nullptr, nullptr, 0);
    if (result.kind != Result::Kind::Timeout) break;
  }
  // A session left open on the camera is as good as a new one, so the caller sees success.
  if (result.kind == Result::Kind::Response && result.code == rc::SessionAlreadyOpen) result.code = rc::OK;
  if (result.ok()) impl_->nextTransactionId = 1;
  return result;
}

// Leaves the link up; CloseLink is the call that closes the transport.
Result Session::Close() { return Run(op::CloseSession, {}); }

Result Session::Run(std::uint16_t code, std::span<const std::uint32_t> params) {
  return impl_->Transact(code, params, impl_->TakeTransactionId(), nullptr, nullptr, 0);
}

Result Session::RunOut(std::uint16_t code, std::span<const std::uint32_t> params, std::span<const std::uint8_t> data) {
  return impl_->Transact(code, params, impl_->TakeTransactionId(), &data, nullptr, 0);
}

Result Session::RunIn(std::uint16_t code, std::span<const std::uint32_t> params, std::vector<std::uint8_t>& data,
                      std::size_t maxIn) {
  return impl_->Transact(code, params, impl_->TakeTransactionId(), nullptr, &data, maxIn);
}

std::optional<Operation> Session::ReadEvent(std::chrono::milliseconds timeout, bool& linkDown) {
  linkDown = impl_->linkDown;
  if (linkDown) return std::nullopt;

  // Held for the whole wait, so a second caller blocks until the first returns.
  platform::MutexLock lock(impl_->eventMutex);
  const std::size_t packet = std::max<std::size_t>(impl_->transport->MaxPacketSize(), 1);
  // Rounded up to whole packets, so that a full packet from the camera fits in the buffer.
  std::vector<std::uint8_t> buffer((kMaxEventLength + packet - 1) / packet * packet);
  // Bounded so that the deadline cannot overflow the clock.
  const auto wait =
      std::clamp<std::chrono::milliseconds>(timeout, std::chrono::milliseconds::zero(), std::chrono::hours(24));
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (bool first = true;; first = false) {
    // Events left over from an earlier read are returned before the link is touched.
    if (auto event = impl_->events.Next()) return event;
    // Rounding up keeps a remaining fraction of a millisecond from ending the wait early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The first pass reads even with a zero timeout, so polling still picks up a waiting event.
    if (!first && left <= std::chrono::milliseconds::zero()) return std::nullopt;

    std::size_t received = 0;
    // Never pass 0 on: for some transports that means "wait forever".
    const auto status = impl_->transport->InterruptIn(buffer, received, std::max(left, std::chrono::milliseconds(1)));
    if (status == LinkStatus::Disconnected) {
      impl_->linkDown = true;
      linkDown = true;
      return std::nullopt;
    }
    // A timeout or error ends the call, but bytes of a partly received event stay buffered for the
    // next one.
    if (status != LinkStatus::Ok) return std::nullopt;
    impl_->events.Feed(std::span(buffer).first(std::min(received, buffer.size())));
  }
}

void Session::CloseLink() {
  // Set before the transport closes, so that calls starting from here on turn back at once.
  impl_->linkDown = true;
  // The exchange lets just one caller close the transport, even when two arrive together. The
  // object itself lives on until the session is destroyed.
  if (!impl_->closed.exchange(true)) impl_->transport->Close();
}

bool Session::LinkDown() const { return impl_->linkDown; }

bool Session::NotAnswering() const { return impl_->notAnswering; }

void Session::SetTimeouts(SessionTimeouts timeouts) {
  platform::MutexLock lock(impl_->timeoutsMutex);
  impl_->timeouts = timeouts;
}

void Session::SetWaitOf(std::function<Wait(std::uint16_t operation)> waitOf) {
  platform::MutexLock lock(impl_->timeoutsMutex);
  impl_->waitOf = waitOf ? std::move(waitOf) : StandardWaitOf;
}

}  // namespace ptp
