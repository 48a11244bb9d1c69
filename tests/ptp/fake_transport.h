#pragma once
// A scripted Transport with the packet behaviour of a USB bulk pipe. Bulk IN transfers are queued whole;
// a read gets min(buffer, what is left of the transfer); a transfer whose length is a whole number of
// packets leaves a zero-length packet for the next read unless the read's buffer had room beyond the end.
// Reads with buffers that are not whole packets are reported as test failures.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "ptp/fixtures.h"
#include "ptp/transport.h"

namespace ptptest {

class FakeLink {
 public:
  explicit FakeLink(std::size_t packetSize = 512) : packetSize_(packetSize) {}

  // Bulk IN script, consumed in order.
  void QueueIn(Bytes transfer);
  void QueueInStatus(ptp::LinkStatus status);  // one read answers this; Disconnected stays
  void QueueInCut(Bytes partial);              // a transfer after whose bytes the device is gone
  // Bulk OUT: the next write answers this status instead of being taken.
  void QueueOutStatus(ptp::LinkStatus status);
  // Interrupt IN: one read takes one piece (or the buffer's worth of it).
  void QueueInterrupt(Bytes piece);
  // The device goes away: every waiting and later call answers Disconnected.
  void Unplug();

  std::vector<Bytes> Written() const;
  std::size_t QueuedIn() const;  // IN items not consumed, including a pending zero-length packet
  std::size_t InReads() const;
  std::size_t LargestInBuffer() const;  // the most room any bulk IN read offered
  std::chrono::milliseconds LastInTimeout() const;
  int CloseCalls() const;
  int Resets() const;  // device resets asked for by the session

  std::size_t packetSize() const { return packetSize_; }

  // The Transport side.
  ptp::LinkStatus BulkOut(std::span<const std::uint8_t> data);
  ptp::LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout);
  ptp::LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout);
  ptp::LinkStatus Reset();
  void Close();

 private:
  struct InItem {
    Bytes bytes;
    std::size_t offset = 0;
    ptp::LinkStatus status = ptp::LinkStatus::Ok;  // not Ok: a scripted status instead of a transfer
    bool cut = false;
    bool zeroLengthPending = false;
  };

  const std::size_t packetSize_;

  // Bulk and interrupt endpoints keep separate locks, as real endpoints are independent; a shared lock
  // would order the session's threads and hide races from the thread sanitizer.
  mutable std::mutex bulkMutex_;
  std::deque<InItem> in_;
  std::deque<ptp::LinkStatus> outStatus_;
  std::vector<Bytes> written_;
  std::size_t inReads_ = 0;
  std::size_t largestInBuffer_ = 0;
  std::chrono::milliseconds lastInTimeout_{0};
  bool bulkGone_ = false;
  int resets_ = 0;

  mutable std::mutex interruptMutex_;
  std::condition_variable interruptReady_;
  std::deque<Bytes> interrupt_;
  bool interruptGone_ = false;
  int closeCalls_ = 0;
};

std::unique_ptr<ptp::Transport> MakeTransport(std::shared_ptr<FakeLink> link);

}  // namespace ptptest
