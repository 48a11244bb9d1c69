/*
 * Moves PTP containers and class requests over libusb and turns each outcome into a LinkStatus.
 * Bulk and interrupt traffic goes through Pipe, control requests through ClassRequest; both hand a
 * filled transfer to Run, which submits it and sleeps until OnDone, on the context's event thread,
 * marks its Waiter done. mutex_ guards closed_ and inFlight_, so a transfer is either refused
 * after Close or found by it and cancelled. gone_ stays set once libusb reports the device
 * missing. BulkOut records the transaction of each command, and Reset names that number when it
 * cancels a failed one.
 */
#include "usb/usb_transport.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "platform/mutex.h"

namespace usb {
namespace {

using ptp::LinkStatus;
using namespace std::chrono_literals;

// Still-image class requests (sent to the interface).
constexpr std::uint8_t kCancelRequest = 0x64;
constexpr std::uint8_t kDeviceReset = 0x66;
constexpr std::uint8_t kGetDeviceStatus = 0x67;
constexpr std::uint16_t kCancellationCode = 0x4001;
constexpr std::uint16_t kStatusOk = 0x2001;

// A camera whose firmware runs answers a request on its control pipe at once, also in the middle of a
// transaction it is slow with: one that takes no cancellation in this time has stopped answering.
constexpr auto kCancelTimeout = 400ms;
constexpr auto kClassRequestTimeout = 1500ms;
// Ten polls that all time out take 10 x (1500 + 50) ms, 15.5 s, before Reset goes on to the device
// reset.
constexpr int kStatusPolls = 10;
constexpr auto kStatusPollPause = 50ms;
constexpr int kDeviceResetTries = 3;
// What is still in the IN pipe after a reset is read away, within these bounds.
constexpr std::size_t kDrainBuffer = 64 * 1024;
// 64 reads of 64 KiB stop the drain after 4 MiB, so a camera that keeps sending cannot hold Reset
// in its loop.
constexpr int kDrainReads = 64;
constexpr auto kDrainTimeout = 50ms;

// Negative values become 1 as well. The upper end, 24 hours or 86,400,000 ms, fits an unsigned,
// and the clamp works in 64 bits before the cast narrows the value.
unsigned TimeoutOf(std::chrono::milliseconds timeout) {
  // libusb reads 0 as "wait forever": the shortest wait is one millisecond.
  return static_cast<unsigned>(std::clamp<std::int64_t>(timeout.count(), 1, 24 * 3600 * 1000));
}

}  // namespace

// Ties one submitted transfer to the call that waits for it. It lives on the stack of Run, which
// does not return from a submitted transfer before done is set; done is written and read under
// mutex_.
struct Transport::Waiter {
  Transport* transport = nullptr;
  bool done = false;
};

Transport::Transport(std::shared_ptr<Context> context, libusb_device_handle* handle, Endpoints endpoints,
                     std::function<void()> onClosed)
    : context_(std::move(context)), handle_(handle), endpoints_(endpoints), onClosed_(std::move(onClosed)) {}

// The order matters: Close stops new submissions, the wait lets libusb finish with every transfer
// that uses the handle, and only then are the interface and the handle given up. context_ is a
// member, so the libusb context is still alive during libusb_close.
Transport::~Transport() {
  Close();
  {
    platform::MutexLock lock(mutex_);
    finished_.Wait(mutex_, [this]() LUM_REQUIRES(mutex_) { return inFlight_.empty(); });
  }
  libusb_release_interface(handle_, endpoints_.interface);
  libusb_close(handle_);
  if (onClosed_) onClosed_();
}

// Cancelling only asks: a transfer leaves inFlight_ later, when OnDone runs for it. OnDone needs
// the same mutex, so the set cannot change under this loop.
void Transport::Close() {
  platform::MutexLock lock(mutex_);
  closed_ = true;
  for (libusb_transfer* transfer : inFlight_) libusb_cancel_transfer(transfer);
}

// Latches the loss of the device: Pipe and ClassRequest test gone_ first and return Disconnected
// without another submission.
LinkStatus Transport::Gone() {
  gone_ = true;
  return LinkStatus::Disconnected;
}

void LIBUSB_CALL Transport::OnDone(libusb_transfer* transfer) {
  auto* waiter = static_cast<Waiter*>(transfer->user_data);
  // Taken out of the Waiter before done is set: once the lock is released Run may return and its
  // Waiter is gone, so the notification goes through self.
  Transport& self = *waiter->transport;
  {
    platform::MutexLock lock(self.mutex_);
    waiter->done = true;
    self.inFlight_.erase(transfer);
  }
  self.finished_.NotifyAll();
}

// Submits under mutex_ and keeps it until the transfer is in inFlight_. Close therefore cannot
// slip in between the check of closed_ and the insertion, and OnDone cannot erase a transfer that
// is not in the set yet. With submitted false, CANCELLED means that Close came first and ERROR
// that submitError holds libusb's reason.
libusb_transfer_status Transport::Run(libusb_transfer* transfer, bool& submitted, int& submitError) {
  Waiter waiter{this, false};
  transfer->user_data = &waiter;
  transfer->callback = &Transport::OnDone;
  platform::MutexLock lock(mutex_);
  submitted = false;
  submitError = LIBUSB_SUCCESS;
  if (closed_) return LIBUSB_TRANSFER_CANCELLED;
  submitError = libusb_submit_transfer(transfer);
  if (submitError != LIBUSB_SUCCESS) return LIBUSB_TRANSFER_ERROR;
  submitted = true;
  inFlight_.insert(transfer);
  // libusb ends the transfer at its time-out; Close cancels it sooner.
  finished_.Wait(mutex_, [&]() LUM_REQUIRES(mutex_) { return waiter.done; });
  return transfer->status;
}

LinkStatus Transport::Pipe(std::uint8_t endpoint, unsigned char type, std::uint8_t* data, std::size_t length,
                           std::size_t& actual, std::chrono::milliseconds timeout, bool zeroPacket) {
  actual = 0;
  if (gone_) return LinkStatus::Disconnected;
  // libusb takes the length as an int; a larger one would turn negative in the cast below.
  if (length > static_cast<std::size_t>(INT32_MAX)) return LinkStatus::IoError;
  std::unique_ptr<libusb_transfer, decltype(&libusb_free_transfer)> transfer(libusb_alloc_transfer(0),
                                                                             &libusb_free_transfer);
  if (!transfer) return LinkStatus::IoError;
  for (int attempt = 0; attempt < 2; ++attempt) {
    libusb_fill_bulk_transfer(transfer.get(), handle_, endpoint, data, static_cast<int>(length), nullptr, nullptr,
                              TimeoutOf(timeout));
    // The bulk filler serves interrupt endpoints too, once the type is replaced.
    transfer->type = type;
    transfer->flags = zeroPacket ? LIBUSB_TRANSFER_ADD_ZERO_PACKET : 0;
    bool submitted = false;
    int submitError = LIBUSB_SUCCESS;
    const libusb_transfer_status status = Run(transfer.get(), submitted, submitError);
    if (!submitted) {
      if (submitError == LIBUSB_ERROR_NO_DEVICE) return Gone();
      return status == LIBUSB_TRANSFER_CANCELLED ? LinkStatus::Disconnected : LinkStatus::IoError;
    }
    // Set before the status is looked at, so a caller also learns how much had moved when a
    // transfer timed out or failed.
    actual = static_cast<std::size_t>(std::max(transfer->actual_length, 0));
    switch (status) {
      case LIBUSB_TRANSFER_COMPLETED: return LinkStatus::Ok;
      case LIBUSB_TRANSFER_TIMED_OUT: return LinkStatus::Timeout;
      case LIBUSB_TRANSFER_CANCELLED: {
        platform::MutexLock lock(mutex_);
        // A cancellation without Close is reported as a time-out, so the link is not taken for
        // lost.
        return closed_ ? LinkStatus::Disconnected : LinkStatus::Timeout;
      }
      case LIBUSB_TRANSFER_NO_DEVICE: return Gone();
      case LIBUSB_TRANSFER_STALL:
        // The camera halted the pipe: clear the halt and try once more.
        if (attempt == 0 && actual == 0) {
          // Only a transfer that moved nothing is repeated; after a partial one, starting again
          // from the beginning of data would send or store bytes twice.
          if (const LinkStatus cleared = ClearHalt(endpoint); cleared != LinkStatus::Ok) return cleared;
          continue;
        }
        return LinkStatus::IoError;
      default: return LinkStatus::IoError;
    }
  }
  return LinkStatus::IoError;
}

LinkStatus Transport::ClearHalt(std::uint8_t endpoint) {
  const int r = libusb_clear_halt(handle_, endpoint);
  if (r == LIBUSB_ERROR_NO_DEVICE) return Gone();
  return r == LIBUSB_SUCCESS ? LinkStatus::Ok : LinkStatus::IoError;
}

LinkStatus Transport::BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) {
  // Remember the transaction a command starts, for the cancel request of a recovery.
  if (data.size() >= 12 && data[4] == 1 && data[5] == 0) {
    // The transaction number is little-endian in bytes 8 to 11 of the header: 05 01 00 00 gives
    // 0x105, or 261. The last byte is cast first because shifting a promoted int by 24 could reach
    // its sign bit.
    lastTransaction_ = data[8] | data[9] << 8 | data[10] << 16 | static_cast<std::uint32_t>(data[11]) << 24;
  }
  // A transfer of whole packets ends with a zero-length packet.
  const bool zeroPacket = !data.empty() && data.size() % endpoints_.bulkOutPacket == 0;
  std::size_t sent = 0;
  const LinkStatus status = Pipe(endpoints_.bulkOut, LIBUSB_TRANSFER_TYPE_BULK, const_cast<std::uint8_t*>(data.data()),
                                 data.size(), sent, timeout, zeroPacket);
  if (status == LinkStatus::Ok && sent != data.size()) return LinkStatus::IoError;
  return status;
}

LinkStatus Transport::BulkIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout) {
  return Pipe(endpoints_.bulkIn, LIBUSB_TRANSFER_TYPE_BULK, buffer.data(), buffer.size(), received, timeout, false);
}

LinkStatus Transport::InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                  std::chrono::milliseconds timeout) {
  received = 0;
  if (endpoints_.interruptIn == 0) {
    // No interrupt pipe: nothing ever arrives here; wait out the time-out as a read would.
    platform::MutexLock lock(mutex_);
    finished_.WaitFor(mutex_, timeout, [this]() LUM_REQUIRES(mutex_) { return closed_; });
    return closed_ ? LinkStatus::Disconnected : LinkStatus::Timeout;
  }
  return Pipe(endpoints_.interruptIn, LIBUSB_TRANSFER_TYPE_INTERRUPT, buffer.data(), buffer.size(), received, timeout,
              false);
}

LinkStatus Transport::ClassRequest(bool in, std::uint8_t request, std::uint8_t* data, std::uint16_t length,
                                   std::size_t& actual, std::chrono::milliseconds timeout) {
  actual = 0;
  if (gone_) return LinkStatus::Disconnected;
  // A control transfer carries its 8-byte setup packet and its data in one buffer, so OUT data is
  // copied in behind the setup and IN data is copied out from there. libusb takes the transfer's
  // length from the setup packet, which must be filled first.
  std::vector<std::uint8_t> setup(LIBUSB_CONTROL_SETUP_SIZE + length);
  // Gives 0xA1 for a request that reads and 0x21 for one that writes.
  const auto requestType = static_cast<std::uint8_t>((in ? 0x80 : 0x00) | 0x20 | 0x01);  // class, interface
  libusb_fill_control_setup(setup.data(), requestType, request, 0, static_cast<std::uint16_t>(endpoints_.interface),
                            length);
  if (!in && length > 0) std::copy(data, data + length, setup.begin() + LIBUSB_CONTROL_SETUP_SIZE);
  std::unique_ptr<libusb_transfer, decltype(&libusb_free_transfer)> transfer(libusb_alloc_transfer(0),
                                                                             &libusb_free_transfer);
  if (!transfer) return LinkStatus::IoError;
  libusb_fill_control_transfer(transfer.get(), handle_, setup.data(), nullptr, nullptr,
                               TimeoutOf(timeout));
  bool submitted = false;
  int submitError = LIBUSB_SUCCESS;
  const libusb_transfer_status status = Run(transfer.get(), submitted, submitError);
  // A submission that fails for any reason counts as Disconnected here, which makes Reset stop at
  // that request.
  if (!submitted) return submitError == LIBUSB_ERROR_NO_DEVICE ? Gone() : LinkStatus::Disconnected;
  switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
      actual = static_cast<std::size_t>(std::clamp(transfer->actual_length, 0, static_cast<int>(length)));
      if (in) std::copy_n(setup.begin() + LIBUSB_CONTROL_SETUP_SIZE, actual, data);
      return LinkStatus::Ok;
    case LIBUSB_TRANSFER_NO_DEVICE: return Gone();
    case LIBUSB_TRANSFER_TIMED_OUT: return LinkStatus::Timeout;
    case LIBUSB_TRANSFER_CANCELLED: return LinkStatus::Disconnected;
    default: return LinkStatus::IoError;
  }
}

LinkStatus Transport::Reset() {
  std::size_t actual = 0;
  // 1. Cancel the transaction that failed.
  const std::uint32_t transaction = lastTransaction_;
  // Little-endian, code first: transaction 261 is sent as 01 40 05 01 00 00. The number was copied
  // once from the atomic, so all four bytes belong to the same transaction.
  std::array<std::uint8_t, 6> cancel{
      static_cast<std::uint8_t>(kCancellationCode), static_cast<std::uint8_t>(kCancellationCode >> 8),
      static_cast<std::uint8_t>(transaction),       static_cast<std::uint8_t>(transaction >> 8),
      static_cast<std::uint8_t>(transaction >> 16), static_cast<std::uint8_t>(transaction >> 24)};
  // A camera that does not even take the request answers nothing: no further request is tried on it.
  if (const LinkStatus cancelled = ClassRequest(false, kCancelRequest, cancel.data(), cancel.size(), actual, kCancelTimeout);
      cancelled == LinkStatus::Disconnected || cancelled == LinkStatus::Timeout)
    return cancelled;
  // 2. Wait until the camera says it is ready again.
  bool ready = false;
  for (int poll = 0; poll < kStatusPolls && !ready; ++poll) {
    std::array<std::uint8_t, 32> status{};
    const LinkStatus asked = ClassRequest(true, kGetDeviceStatus, status.data(), status.size(), actual, kClassRequestTimeout);
    if (asked == LinkStatus::Disconnected) return asked;
    // The answer holds its length in bytes 0 and 1 and the code in bytes 2 and 3, so 01 20 there
    // reads as 0x2001. A time-out or an error counts as not ready yet and is polled again.
    ready = asked == LinkStatus::Ok && actual >= 4 && (status[2] | status[3] << 8) == kStatusOk;
    if (!ready) std::this_thread::sleep_for(kStatusPollPause);
  }
  // 3. A camera that does not get ready is reset.
  if (!ready) {
    LinkStatus reset = LinkStatus::IoError;
    for (int attempt = 0; attempt < kDeviceResetTries && reset != LinkStatus::Ok; ++attempt) {
      reset = ClassRequest(false, kDeviceReset, nullptr, 0, actual, kClassRequestTimeout);
      if (reset == LinkStatus::Disconnected) return reset;
    }
    if (reset != LinkStatus::Ok) return LinkStatus::IoError;
  }
  // 4. Both bulk pipes start clean: halts cleared, stale data read away.
  for (std::uint8_t endpoint : {endpoints_.bulkOut, endpoints_.bulkIn}) {
    // A halt that cannot be cleared does not end the recovery; only a missing device does.
    if (ClearHalt(endpoint) == LinkStatus::Disconnected) return LinkStatus::Disconnected;
  }
  std::vector<std::uint8_t> drain(kDrainBuffer);
  for (int read = 0; read < kDrainReads; ++read) {
    const LinkStatus status = BulkIn(drain, actual, kDrainTimeout);
    if (status == LinkStatus::Disconnected) return status;
    // A time-out is the usual end: nothing came for 50 ms, so the pipe is empty. Other errors also
    // just end the drain, and Reset still reports Ok.
    if (status != LinkStatus::Ok) break;
  }
  return LinkStatus::Ok;
}

}  // namespace usb
