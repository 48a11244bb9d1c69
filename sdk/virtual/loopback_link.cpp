#include "virtual/loopback_link.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/mutex.h"

namespace vcam {

using ptp::LinkStatus;

// Never waits for the device: Ok means the bytes were copied into the queue, not that they were
// read.
ptp::LinkStatus LoopbackLink::HostBulkOut(std::span<const std::uint8_t> data) {
  platform::MutexLock lock(mutex_);
  if (down_) return LinkStatus::Disconnected;
  out_.emplace_back(data.begin(), data.end());
  // Host and device waiters share this condition variable, so waking just one could pick a thread
  // whose predicate is still false.
  changed_.NotifyAll();
  return LinkStatus::Ok;
}

ptp::LinkStatus LoopbackLink::HostBulkIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                         std::chrono::milliseconds timeout) {
  received = 0;
  platform::MutexLock lock(mutex_);
  if (!changed_.WaitFor(mutex_, timeout, [&]() LUM_REQUIRES(mutex_) { return down_ || !in_.empty(); }))
    return LinkStatus::Timeout;
  // A cut also ends the wait and leaves the queue empty, so front() below is valid only after this
  // test.
  if (down_) return LinkStatus::Disconnected;

  InTransfer& transfer = in_.front();
  const std::size_t remaining = transfer.bytes.size() - transfer.offset;
  if (remaining == 0) {  // only the zero-length packet of this transfer is left
    in_.pop_front();
    return LinkStatus::Ok;
  }
  if (buffer.size() < remaining) {
    // The buffer fills before the transfer ends. A buffer that is not a whole number of packets would
    // receive part of a packet: the controller reports an overflow and the transfer is lost.
    if (buffer.empty() || buffer.size() % kMaxPacketSize != 0) {
      in_.pop_front();
      return LinkStatus::IoError;
    }
    std::memcpy(buffer.data(), transfer.bytes.data() + transfer.offset, buffer.size());
    // The transfer stays queued with its offset advanced: 1300 bytes read through a 512-byte
    // buffer arrive as 512, 512 and 276.
    transfer.offset += buffer.size();
    received = buffer.size();
    return LinkStatus::Ok;
  }

  std::memcpy(buffer.data(), transfer.bytes.data() + transfer.offset, remaining);
  received = remaining;
  transfer.offset = transfer.bytes.size();
  // CutLocked clears the queue that owns this transfer, so the reference must not be used
  // afterwards. The bytes before the cut are already in the buffer and counted in received.
  if (transfer.cutAtEnd) {
    // The link went down in the middle of this data phase: the host sees the transfer fail.
    CutLocked();
    return LinkStatus::Disconnected;
  }
  // A transfer of whole packets ends with a zero-length packet. A read whose buffer had room beyond the
  // last bytes consumed it together with them; one that was filled exactly leaves it for the next read.
  const bool zeroLengthPacketPending = transfer.bytes.size() % kMaxPacketSize == 0 && buffer.size() == remaining;
  // With 1024 bytes left of a 1024-byte transfer, a 1024-byte buffer keeps the entry and the next
  // read returns Ok with 0 bytes; a 1536-byte buffer removes it now.
  if (!zeroLengthPacketPending) in_.pop_front();
  return LinkStatus::Ok;
}

ptp::LinkStatus LoopbackLink::HostInterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                              std::chrono::milliseconds timeout) {
  received = 0;
  platform::MutexLock lock(mutex_);
  if (!changed_.WaitFor(mutex_, timeout, [&]() LUM_REQUIRES(mutex_) { return down_ || !events_.empty(); }))
    return LinkStatus::Timeout;
  if (down_) return LinkStatus::Disconnected;

  // An event larger than the buffer arrives in several reads.
  EventTransfer& event = events_.front();
  const std::size_t count = std::min(buffer.size(), event.bytes.size() - event.offset);
  if (count > 0) std::memcpy(buffer.data(), event.bytes.data() + event.offset, count);
  event.offset += count;
  received = count;
  if (event.offset == event.bytes.size()) events_.pop_front();
  return LinkStatus::Ok;
}

ptp::LinkStatus LoopbackLink::HostReset() {
  platform::MutexLock lock(mutex_);
  if (down_) return LinkStatus::Disconnected;
  if (frozen_) return LinkStatus::Timeout;
  in_.clear();
  out_.clear();
  ++generation_;
  changed_.NotifyAll();
  return LinkStatus::Ok;
}

bool LoopbackLink::HostInPending() const {
  platform::MutexLock lock(mutex_);
  return !in_.empty();
}

bool LoopbackLink::HostEventPending() const {
  platform::MutexLock lock(mutex_);
  return !events_.empty();
}

void LoopbackLink::SetHostNotifier(std::function<void()> notifier) {
  platform::MutexLock lock(mutex_);
  notifier_ = std::move(notifier);
}

// Calls a copy of the notifier without the mutex, so the callback may use link methods that lock
// it. A copy already taken can still run after SetHostNotifier has replaced the original.
void LoopbackLink::NotifyHost() {
  std::function<void()> notifier;
  {
    platform::MutexLock lock(mutex_);
    notifier = notifier_;
  }
  if (notifier) notifier();
}

std::uint64_t LoopbackLink::Generation() const {
  platform::MutexLock lock(mutex_);
  return generation_;
}

LoopbackLink::ReadResult LoopbackLink::DeviceReadOut(std::vector<std::uint8_t>& transfer, std::uint64_t generation) {
  platform::MutexLock lock(mutex_);
  changed_.Wait(mutex_, [&]() LUM_REQUIRES(mutex_) {
    return down_ || generation_ != generation || (!frozen_ && !out_.empty());
  });
  if (down_) return ReadResult::Down;
  if (generation_ != generation) return ReadResult::Reset;
  transfer = std::move(out_.front());
  out_.pop_front();
  return ReadResult::Ok;
}

bool LoopbackLink::DeviceWriteIn(std::vector<std::uint8_t> transfer, std::uint64_t generation,
                                 std::optional<std::size_t> cutAfter) {
  bool queued = false;
  {
    platform::MutexLock lock(mutex_);
    if (down_) return false;
    if (generation_ != generation) return false;  // the host reset this transaction away
    if (frozen_) return true;                     // a hung camera's answer never comes
    InTransfer in{std::move(transfer), 0, false};
    if (cutAfter && *cutAfter == 0) {
      CutLocked();
    } else {
      if (cutAfter) {
        if (*cutAfter < in.bytes.size()) in.bytes.resize(*cutAfter);
        in.cutAtEnd = true;
      }
      in_.push_back(std::move(in));
      changed_.NotifyAll();
      queued = true;
    }
  }
  NotifyHost();
  return queued;
}

bool LoopbackLink::DeviceWriteEvent(std::vector<std::uint8_t> event) {
  {
    platform::MutexLock lock(mutex_);
    if (down_) return false;
    if (frozen_) return true;
    events_.push_back({std::move(event), 0});
    changed_.NotifyAll();
  }
  NotifyHost();
  return true;
}

bool LoopbackLink::DeviceSleep(std::chrono::steady_clock::duration duration) {
  platform::MutexLock lock(mutex_);
  // Other traffic wakes this wait as well, but only down_ satisfies the predicate; running out the
  // full time gives true.
  return !changed_.WaitFor(mutex_, duration, [&]() LUM_REQUIRES(mutex_) { return down_; });
}

void LoopbackLink::Cut() {
  {
    platform::MutexLock lock(mutex_);
    // Close followed by the transport's destructor cuts twice; the second call returns here
    // without notifying the host again.
    if (down_) return;
    CutLocked();
  }
  NotifyHost();
}

void LoopbackLink::CutLocked() {
  down_ = true;
  out_.clear();
  in_.clear();
  events_.clear();
  changed_.NotifyAll();
}

void LoopbackLink::SetFrozen(bool frozen) {
  platform::MutexLock lock(mutex_);
  frozen_ = frozen;
  changed_.NotifyAll();
}

bool LoopbackLink::Down() const {
  platform::MutexLock lock(mutex_);
  return down_;
}

namespace {

// Shares ownership of the link, so the device side can still use it after the transport is gone.
// Copying is disabled because destroying a copy would cut the link under the other one.
class HostTransport final : public ptp::Transport {
 public:
  explicit HostTransport(std::shared_ptr<LoopbackLink> link) : link_(std::move(link)) {}
  ~HostTransport() override { link_->Cut(); }
  HostTransport(const HostTransport&) = delete;
  HostTransport& operator=(const HostTransport&) = delete;

  // The timeout is unused since HostBulkOut does not wait.
  LinkStatus BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds) override {
    return link_->HostBulkOut(data);
  }
  LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout) override {
    return link_->HostBulkIn(buffer, received, timeout);
  }
  LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                         std::chrono::milliseconds timeout) override {
    return link_->HostInterruptIn(buffer, received, timeout);
  }
  std::size_t MaxPacketSize() const override { return kMaxPacketSize; }
  LinkStatus Reset() override { return link_->HostReset(); }
  void Close() override { link_->Cut(); }

 private:
  std::shared_ptr<LoopbackLink> link_;
};

}  // namespace

// The link must not be null: the transport dereferences it in every transfer call and in its
// destructor.
std::unique_ptr<ptp::Transport> MakeHostTransport(std::shared_ptr<LoopbackLink> link) {
  return std::make_unique<HostTransport>(std::move(link));
}

}  // namespace vcam
