/*
 * Plays the device side of a USB link from a script, so session code can be tested without
 * hardware. A test queues transfers, statuses and interrupt pieces on a FakeLink, hands the
 * session a Transport made from the same link, and later asks the link what was written and how it
 * was read. Bulk state is guarded by one mutex and interrupt state by another, and no method holds
 * both at once. Bulk calls answer at once; InterruptIn alone waits.
 */
#include "ptp/fake_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace ptptest {

namespace {

// Forwards to the link and holds a share of it, so the test can keep its own pointer and still
// inspect the link after the session has destroyed the transport.
class FakeTransport : public ptp::Transport {
 public:
  explicit FakeTransport(std::shared_ptr<FakeLink> link) : link_(std::move(link)) {}

  ptp::LinkStatus BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds) override {
    return link_->BulkOut(data);
  }
  ptp::LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received,
                         std::chrono::milliseconds timeout) override {
    return link_->BulkIn(buffer, received, timeout);
  }
  ptp::LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                              std::chrono::milliseconds timeout) override {
    return link_->InterruptIn(buffer, received, timeout);
  }
  std::size_t MaxPacketSize() const override { return link_->packetSize(); }
  ptp::LinkStatus Reset() override { return link_->Reset(); }
  void Close() override { link_->Close(); }

 private:
  std::shared_ptr<FakeLink> link_;
};

}  // namespace

void FakeLink::QueueIn(Bytes transfer) {
  std::lock_guard lock(bulkMutex_);
  in_.push_back(InItem{std::move(transfer)});
}

void FakeLink::QueueInStatus(ptp::LinkStatus status) {
  std::lock_guard lock(bulkMutex_);
  // bytes stays empty: BulkIn looks at the status before it touches the data.
  InItem item;
  item.status = status;
  in_.push_back(std::move(item));
}

void FakeLink::QueueInCut(Bytes partial) {
  std::lock_guard lock(bulkMutex_);
  InItem item{std::move(partial)};
  item.cut = true;
  in_.push_back(std::move(item));
}

void FakeLink::QueueOutStatus(ptp::LinkStatus status) {
  std::lock_guard lock(bulkMutex_);
  outStatus_.push_back(status);
}

void FakeLink::QueueInterrupt(Bytes piece) {
  {
    std::lock_guard lock(interruptMutex_);
    interrupt_.push_back(std::move(piece));
  }
  interruptReady_.notify_all();
}

// The locks are taken one after the other, so there is no lock order to keep. Just the interrupt
// side is notified, as no bulk call ever waits.
void FakeLink::Unplug() {
  {
    std::lock_guard lock(bulkMutex_);
    bulkGone_ = true;
  }
  {
    std::lock_guard lock(interruptMutex_);
    interruptGone_ = true;
  }
  interruptReady_.notify_all();
}

// The inner scope must end before Unplug, which locks interruptMutex_ again; std::mutex is not
// recursive, so holding it here would deadlock.
void FakeLink::Close() {
  {
    std::lock_guard lock(interruptMutex_);
    ++closeCalls_;
  }
  Unplug();
}

std::vector<Bytes> FakeLink::Written() const {
  std::lock_guard lock(bulkMutex_);
  return written_;
}

std::size_t FakeLink::QueuedIn() const {
  std::lock_guard lock(bulkMutex_);
  return in_.size();
}

std::size_t FakeLink::InReads() const {
  std::lock_guard lock(bulkMutex_);
  return inReads_;
}

std::size_t FakeLink::LargestInBuffer() const {
  std::lock_guard lock(bulkMutex_);
  return largestInBuffer_;
}

std::chrono::milliseconds FakeLink::LastInTimeout() const {
  std::lock_guard lock(bulkMutex_);
  return lastInTimeout_;
}

ptp::LinkStatus FakeLink::Reset() {
  std::lock_guard lock(bulkMutex_);
  // Counted even when the device is gone. A reset leaves the queued transfers and statuses in
  // place.
  ++resets_;
  return bulkGone_ ? ptp::LinkStatus::Disconnected : ptp::LinkStatus::Ok;
}

int FakeLink::Resets() const {
  std::lock_guard lock(bulkMutex_);
  return resets_;
}

int FakeLink::CloseCalls() const {
  std::lock_guard lock(interruptMutex_);
  return closeCalls_;
}

ptp::LinkStatus FakeLink::BulkOut(std::span<const std::uint8_t> data) {
  std::lock_guard lock(bulkMutex_);
  if (bulkGone_) return ptp::LinkStatus::Disconnected;
  // A scripted status uses up this write: its data is not recorded in written_, and the next write
  // goes through unless another status is queued.
  if (!outStatus_.empty()) {
    const auto status = outStatus_.front();
    outStatus_.pop_front();
    if (status == ptp::LinkStatus::Disconnected) bulkGone_ = true;
    return status;
  }
  written_.emplace_back(data.begin(), data.end());
  return ptp::LinkStatus::Ok;
}

ptp::LinkStatus FakeLink::BulkIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                 std::chrono::milliseconds timeout) {
  std::lock_guard lock(bulkMutex_);
  // Set before any return, so the caller never sees a stale count with an error or a timeout.
  received = 0;
  ++inReads_;
  largestInBuffer_ = std::max(largestInBuffer_, buffer.size());
  lastInTimeout_ = timeout;
  if (buffer.empty() || buffer.size() % packetSize_ != 0) {
    // Marks the running test as failed without stopping it; the session gets IoError and can
    // unwind normally.
    ADD_FAILURE() << "bulk IN buffer of " << buffer.size() << " bytes is not a whole number of " << packetSize_
                  << "-byte packets";
    return ptp::LinkStatus::IoError;
  }
  if (bulkGone_) return ptp::LinkStatus::Disconnected;
  if (in_.empty()) return ptp::LinkStatus::Timeout;

  InItem& item = in_.front();
  if (item.status != ptp::LinkStatus::Ok) {
    const auto status = item.status;
    in_.pop_front();
    if (status == ptp::LinkStatus::Disconnected) bulkGone_ = true;
    return status;
  }
  // All bytes are delivered and just the end marker is left: Ok with received at 0.
  if (item.zeroLengthPending) {
    in_.pop_front();
    return ptp::LinkStatus::Ok;
  }
  const std::size_t left = item.bytes.size() - item.offset;
  // The bytes left are dropped and not handed over. With 512-byte reads, a cut transfer of 700
  // bytes gives 512, then Disconnected with the last 188 lost.
  if (item.cut && left < buffer.size()) {
    // The read would wait for the end of the transfer, which never comes.
    in_.pop_front();
    bulkGone_ = true;
    return ptp::LinkStatus::Disconnected;
  }
  const std::size_t count = std::min(left, buffer.size());
  // An empty transfer may have a null data pointer, which memcpy must not be given.
  if (count > 0) std::memcpy(buffer.data(), item.bytes.data() + item.offset, count);
  item.offset += count;
  received = count;
  // A transfer of 1500 bytes read 512 at a time gives 512, 512 and 476; the last read is short and
  // removes the item. A 1024-byte transfer fills a 1024-byte buffer and needs one more, empty
  // read, but ends at once in a 2048-byte buffer.
  if (left > buffer.size()) return ptp::LinkStatus::Ok;  // the transfer goes on
  if (left == buffer.size() && item.bytes.size() % packetSize_ == 0)
    item.zeroLengthPending = true;  // the buffer filled on a packet edge: the end marker comes next
  else
    in_.pop_front();
  return ptp::LinkStatus::Ok;
}

ptp::LinkStatus FakeLink::InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                      std::chrono::milliseconds timeout) {
  std::unique_lock lock(interruptMutex_);
  received = 0;
  // The wait releases the lock, so QueueInterrupt and Unplug can get in. The predicate also
  // returns at once if something is already queued, and ignores spurious wakeups.
  interruptReady_.wait_for(lock, timeout, [&] { return interruptGone_ || !interrupt_.empty(); });
  // Checked ahead of the queue: pieces still waiting when the device goes away are not delivered.
  if (interruptGone_) return ptp::LinkStatus::Disconnected;
  if (interrupt_.empty()) return ptp::LinkStatus::Timeout;
  Bytes& piece = interrupt_.front();
  const std::size_t count = std::min(piece.size(), buffer.size());
  if (count > 0) std::memcpy(buffer.data(), piece.data(), count);
  received = count;
  // The rest stays at the front for the next read: a 24-byte piece read with a 16-byte buffer
  // leaves 8.
  if (count == piece.size())
    interrupt_.pop_front();
  else
    piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
  return ptp::LinkStatus::Ok;
}

std::unique_ptr<ptp::Transport> MakeTransport(std::shared_ptr<FakeLink> link) {
  return std::make_unique<FakeTransport>(std::move(link));
}

}  // namespace ptptest
