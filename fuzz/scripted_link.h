#pragma once
// A USB still-image link played from a fuzzer's script, with the packet rules of a bulk pipe: a read gets
// at most its buffer; a transfer that is a whole number of packets ends with a zero-length packet. Shared
// by the targets that run a PTP session over hostile bytes.
//
// The bulk IN answers come in order from one lane, or from two: the transactions of one chosen operation
// (the event check a camera object runs on its own thread) may have a lane of their own, so that which
// answer each transaction gets does not depend on how the threads meet. A lane that is used up answers
// Timeout at once; an interrupt pipe that is used up either does too, or waits out its time-out unless the
// link is closed first (for an event thread, which would otherwise spin). Transaction ids may be written
// relative to the command's: a second thread's transactions then do not shift every later answer.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "platform/mutex.h"
#include "ptp/container.h"
#include "ptp/transport.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// A target's invariant: a broken one is a crash libFuzzer keeps.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

// The room the container reader may offer beyond what arrived: its first read, or a growth step.
inline constexpr std::size_t kReaderSlack = (1u << 20) + 65536 + 2048;

class ScriptedLink final : public ptp::Transport {
 public:
  // One answer on the bulk IN pipe: a transfer (cut: the device goes away before its end), or a status
  // instead of one.
  struct Item {
    Bytes bytes;
    std::size_t offset = 0;
    ptp::LinkStatus status = ptp::LinkStatus::Ok;
    bool cut = false;
    bool zeroLengthPending = false;
    bool started = false;
  };

  struct Script {
    std::size_t packet = 512;
    std::deque<Item> in;
    // Answers to the transactions of `ownLaneCode` (none when 0).
    std::deque<Item> ownLane;
    std::uint16_t ownLaneCode = 0;
    std::deque<Bytes> interrupt;
    // The whole input's size: no read is offered far more room than that.
    std::size_t scriptBytes = 0;
    bool idleInterruptWaits = false;
    // A transfer's transaction id (bytes 8 to 11, where it holds a container header) counts from the id
    // of the command last sent: 0 answers that transaction, 0xFFFFFFFF the one before.
    bool relativeTransactionIds = false;
  };

  explicit ScriptedLink(Script script) : packet_(script.packet), script_(std::move(script)) {}

  ptp::LinkStatus BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds) override {
    platform::MutexLock lock(mutex_);
    // A command picks the lane its answers come from; its data phase keeps it.
    if (const auto header = ptp::ParseHeader(data); header && header->type == ptp::ContainerType::Command) {
      ownLane_ = script_.ownLaneCode != 0 && header->code == script_.ownLaneCode;
      transactionId_ = header->transactionId;
    }
    return gone_ ? ptp::LinkStatus::Disconnected : ptp::LinkStatus::Ok;
  }

  ptp::LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds) override {
    platform::MutexLock lock(mutex_);
    received = 0;
    Check(!buffer.empty() && buffer.size() % packet_ == 0);
    // Room is offered as data arrives: never far beyond what the whole script holds.
    Check(buffer.size() <= script_.scriptBytes + kReaderSlack);
    if (gone_) return ptp::LinkStatus::Disconnected;
    std::deque<Item>& lane = ownLane_ ? script_.ownLane : script_.in;
    if (lane.empty()) return ptp::LinkStatus::Timeout;
    Item& item = lane.front();
    if (item.status != ptp::LinkStatus::Ok) {
      const auto status = item.status;
      lane.pop_front();
      gone_ = status == ptp::LinkStatus::Disconnected;
      return status;
    }
    if (item.zeroLengthPending) {
      lane.pop_front();
      return ptp::LinkStatus::Ok;
    }
    if (!item.started && script_.relativeTransactionIds && item.bytes.size() >= ptp::kContainerHeaderSize)
      AddToU32(std::span(item.bytes).subspan<8, 4>(), transactionId_);
    item.started = true;
    const std::size_t left = item.bytes.size() - item.offset;
    if (item.cut && left < buffer.size()) {
      lane.pop_front();
      gone_ = true;
      return ptp::LinkStatus::Disconnected;
    }
    const std::size_t count = std::min(left, buffer.size());
    if (count > 0) std::memcpy(buffer.data(), item.bytes.data() + item.offset, count);
    item.offset += count;
    received = count;
    if (left > buffer.size()) return ptp::LinkStatus::Ok;
    if (left == buffer.size() && item.bytes.size() % packet_ == 0)
      item.zeroLengthPending = true;
    else
      lane.pop_front();
    return ptp::LinkStatus::Ok;
  }

  ptp::LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                              std::chrono::milliseconds timeout) override {
    platform::MutexLock lock(mutex_);
    received = 0;
    if (script_.interrupt.empty() && script_.idleInterruptWaits && !gone_)
      closed_.WaitFor(mutex_, timeout, [this]() LUM_REQUIRES(mutex_) { return gone_; });
    if (gone_) return ptp::LinkStatus::Disconnected;
    if (script_.interrupt.empty()) return ptp::LinkStatus::Timeout;
    Bytes& piece = script_.interrupt.front();
    const std::size_t count = std::min(piece.size(), buffer.size());
    if (count > 0) std::memcpy(buffer.data(), piece.data(), count);
    received = count;
    if (count == piece.size())
      script_.interrupt.pop_front();
    else
      piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
    return ptp::LinkStatus::Ok;
  }

  std::size_t MaxPacketSize() const override { return packet_; }

  ptp::LinkStatus Reset() override {
    platform::MutexLock lock(mutex_);
    return gone_ ? ptp::LinkStatus::Disconnected : ptp::LinkStatus::Ok;
  }

  void Close() override {
    {
      platform::MutexLock lock(mutex_);
      gone_ = true;
    }
    closed_.NotifyAll();
  }

 private:
  static void AddToU32(std::span<std::uint8_t, 4> bytes, std::uint32_t add) {
    std::uint32_t value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    value += add;
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  const std::size_t packet_;
  platform::Mutex mutex_;
  platform::CondVar closed_;
  Script script_ LUM_GUARDED_BY(mutex_);
  bool ownLane_ LUM_GUARDED_BY(mutex_) = false;
  std::uint32_t transactionId_ LUM_GUARDED_BY(mutex_) = 0;
  bool gone_ LUM_GUARDED_BY(mutex_) = false;
};

}  // namespace fuzz
