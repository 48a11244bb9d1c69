#pragma once
// An in-process USB link between the host (a ptp::Transport) and a virtual camera (the responder).
//
// It models the still-image class endpoints closely enough that the host's PTP code runs exactly as it
// does over libusb: OUT transfers arrive whole; IN transfers are queued one by one and read in packets of
// 512 bytes, ending with a short packet or with a zero-length packet; events travel on their own queue.
// A cut (unplug, host close) ends every waiting call at once and fails every later one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/mutex.h"
#include "ptp/transport.h"

namespace vcam {

inline constexpr std::size_t kMaxPacketSize = 512;

class LoopbackLink {
 public:
  // Host side (called through the transport returned by MakeHostTransport).
  ptp::LinkStatus HostBulkOut(std::span<const std::uint8_t> data);
  ptp::LinkStatus HostBulkIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout);
  ptp::LinkStatus HostInterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                  std::chrono::milliseconds timeout);
  // Drops the queued IN transfers and the transaction under way on the device.
  ptp::LinkStatus HostReset();
  // Whether an IN transfer (or only its zero-length packet) or an event waits to be read.
  bool HostInPending() const;
  bool HostEventPending() const;
  // A host that serves reads as data arrives (the USB emulation) is told, outside the link's lock, each
  // time the device queues an IN transfer or an event and when the device side or Cut takes the link down.
  void SetHostNotifier(std::function<void()> notifier);

  // Device side. Each transaction is served under the reset generation it began in; once the host
  // resets, reads of that transaction fail and its writes are dropped.
  std::uint64_t Generation() const;
  enum class ReadResult { Ok, Down, Reset };
  // Waits for the next OUT transfer.
  ReadResult DeviceReadOut(std::vector<std::uint8_t>& transfer, std::uint64_t generation);
  // Queues one IN transfer. With `cutAfter`, only that many bytes go out and the link goes down when
  // the host reads up to the cut (the read that reaches it fails as a disconnect would).
  bool DeviceWriteIn(std::vector<std::uint8_t> transfer, std::uint64_t generation,
                     std::optional<std::size_t> cutAfter = std::nullopt);
  bool DeviceWriteEvent(std::vector<std::uint8_t> event);
  // Sleeps for `duration`; false (at once) when the link goes down meanwhile.
  bool DeviceSleep(std::chrono::steady_clock::duration duration);

  // Either side: the link goes down for good.
  void Cut();
  bool Down() const;
  // The device stops answering while frozen: it reads no command, what it writes is lost, and the host's
  // reset times out (a hung camera takes no cancellation either).
  void SetFrozen(bool frozen);

 private:
  struct InTransfer {
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;
    bool cutAtEnd = false;
  };
  struct EventTransfer {
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;
  };

  void CutLocked() LUM_REQUIRES(mutex_);
  void NotifyHost();

  mutable platform::Mutex mutex_;
  platform::CondVar changed_;
  bool down_ LUM_GUARDED_BY(mutex_) = false;
  bool frozen_ LUM_GUARDED_BY(mutex_) = false;
  std::uint64_t generation_ LUM_GUARDED_BY(mutex_) = 0;
  std::deque<std::vector<std::uint8_t>> out_ LUM_GUARDED_BY(mutex_);
  std::deque<InTransfer> in_ LUM_GUARDED_BY(mutex_);
  std::deque<EventTransfer> events_ LUM_GUARDED_BY(mutex_);
  std::function<void()> notifier_ LUM_GUARDED_BY(mutex_);
};

// The host's end of the link. Closing or destroying it cuts the link, which ends the device's responder.
std::unique_ptr<ptp::Transport> MakeHostTransport(std::shared_ptr<LoopbackLink> link);

}  // namespace vcam
