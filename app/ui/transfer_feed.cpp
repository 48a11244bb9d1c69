#include "ui/transfer_feed.h"

#include <algorithm>
#include <cstring>

namespace lum::ui {

namespace {

using namespace std::chrono_literals;

// How often a growing file is looked at again: the capture writes a chunk of 1 MiB at a time.
constexpr auto kPoll = 5ms;
// A file that has not grown for this long is given up: the capture's own time-out is shorter.
constexpr auto kStall = 30s;
constexpr qint64 kBlock = qint64{256} << 10;

}  // namespace

TransferFeed::State TransferFeed::Current() const {
  platform::MutexLock lock(mutex_);
  return state_;
}

void TransferFeed::Pause(std::chrono::milliseconds pause) const {
  platform::MutexLock lock(mutex_);
  changed_.WaitFor(mutex_, pause, [this]() LUM_REQUIRES(mutex_) { return state_ != State::kGrowing; });
}

void TransferFeed::End(State state) {
  {
    platform::MutexLock lock(mutex_);
    if (state_ != State::kGrowing) return;
    state_ = state;
  }
  changed_.NotifyAll();
}

GrowingFileDevice::GrowingFileDevice(std::shared_ptr<const TransferFeed> feed, qint64 limit)
    : feed_(std::move(feed)), limit_(limit), file_(QString::fromStdString(feed_->Temporary())) {}

bool GrowingFileDevice::Open() {
  return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && open(QIODevice::ReadOnly);
}

bool GrowingFileDevice::Await(qint64 count) {
  count = std::min(count, limit_ + 1);
  auto grew = std::chrono::steady_clock::now();
  while (bytes_.size() < count) {
    if (end_ != End::kNone) return false;
    // The state is taken before the read: once the feed is whole, every byte is in the file, so a read
    // after that which finds nothing has met the end.
    const TransferFeed::State state = feed_->Current();
    const qint64 start = bytes_.size();
    const qint64 want = std::min(kBlock, limit_ + 1 - start);
    bytes_.resize(start + want);
    const qint64 got = file_.read(bytes_.data() + start, want);
    bytes_.resize(start + std::max<qint64>(got, 0));
    if (got < 0 || bytes_.size() > limit_) {
      end_ = End::kFailed;
    } else if (got > 0) {
      grew = std::chrono::steady_clock::now();
    } else if (state == TransferFeed::State::kWhole) {
      end_ = End::kWhole;
    } else if (state == TransferFeed::State::kAbandoned || std::chrono::steady_clock::now() - grew > kStall) {
      end_ = End::kFailed;
    } else {
      feed_->Pause(kPoll);
    }
  }
  return true;
}

bool GrowingFileDevice::ReadToEnd() {
  Await(limit_ + 1);
  return end_ == End::kWhole;
}

qint64 GrowingFileDevice::readData(char* data, qint64 maxSize) {
  if (maxSize <= 0) return 0;
  if (served_ == bytes_.size() && !Await(served_ + 1)) return -1;  // the end, as far as the decoder goes
  const qint64 count = std::min(maxSize, bytes_.size() - served_);
  std::memcpy(data, bytes_.constData() + served_, static_cast<std::size_t>(count));
  served_ += count;
  return count;
}

}  // namespace lum::ui
