/*
 * Stands in for a drawing surface by keeping a copy of the last accepted frame and a count of
 * them. DrawDib stores both under one lock before it wakes the threads in WaitForFrames.
 */
#include <algorithm>

#include "platform/mutex.h"
#include "platform/reference_controls.h"

namespace platform {

RECT ReferencePreview::ClientRect() const {
  MutexLock lock(mutex_);
  return client_;
}

void ReferencePreview::SetClientRect(RECT client) {
  MutexLock lock(mutex_);
  client_ = client;
}

bool ReferencePreview::DrawDib(const BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
                               const LumaHistogram* histogram) {
  const std::uint64_t bytes = PaintableDibBytes(header);
  // A refused frame leaves the last frame and the count as they were.
  if (pixels == nullptr || bytes == 0) return false;
  // The pixels are copied before locking, so readers wait only for a move.
  Frame frame{header, std::vector<std::uint8_t>(pixels, pixels + bytes), dest, std::nullopt};
  if (histogram != nullptr) frame.histogram = *histogram;
  {
    MutexLock lock(mutex_);
    last_ = std::move(frame);
    ++frames_;
  }
  drawn_.NotifyAll();
  return true;
}

std::uint64_t ReferencePreview::FrameCount() const {
  MutexLock lock(mutex_);
  return frames_;
}

std::optional<ReferencePreview::Frame> ReferencePreview::LastFrame() const {
  MutexLock lock(mutex_);
  return last_;
}

bool ReferencePreview::WaitForFrames(std::uint64_t count, std::chrono::milliseconds timeout) {
  // A total, not a number of further frames: after three frames, waiting for two returns at once.
  return drawn_.WaitFor([&] { return FrameCount() >= count; }, timeout);
}

}  // namespace platform
