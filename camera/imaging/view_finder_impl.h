#pragma once
// Live view behind ViewFinder: the SDK's frame callback copies each JPEG frame into the frame buffer under
// the image buffer lock and wakes the worker; the worker decodes the newest frame into a 24-bit bottom-up
// DIB and hands it to the preview window, fitted into its client area. Frames that arrive while the worker
// is busy are not queued: it always decodes the newest. The threads involved: docs/threading.md.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/last_error.h"
#include "imaging/thread.h"
#include "platform/dib.h"
#include "platform/named_mutex.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

// The SDK's view-finder calls; tests put a scripted SDK here.
struct ViewFinderSdk {
  std::function<prResponse(prHandle, prContext, prViewFinderCallback)> start = PR_RC_StartViewFinder;
  std::function<prResponse(prHandle)> term = PR_RC_TermViewFinder;
};

class ViewFinderImpl final : public Thread {
 public:
  explicit ViewFinderImpl(LastError& lastError, ViewFinderSdk sdk = {});
  // Stops the worker and, when this object's frame callback is still registered, the SDK's view finder.
  ~ViewFinderImpl() override;

  // The start: stores window and camera, registers the frame callback (once) and starts a worker that
  // waits for the first frame. Every failure is reported through the last error.
  bool Start(HWND window, prHandle camera);
  // The stop: false when no worker runs; otherwise ends the SDK's view finder and the worker, and answers
  // whether the SDK's view finder ended.
  bool Stop();

  // Registered with the SDK; runs on the SDK's view-finder thread.
  static prResponse FrameCallback(prHandle camera, prContext context, std::uint32_t size, void* frame);

  // Size of the frame buffer and of the DIB pixel buffer in bytes (for tests).
  std::size_t FrameCapacity();
  std::size_t PixelCapacity() const { return pixelCapacity_.load(); }

 private:
  std::int32_t Prepare() override;
  std::int32_t Step() override;
  void TakeFrame(const std::uint8_t* bytes, std::uint32_t size);
  // Reads the newest frame's header into the DIB header and makes room for its pixels; false, with a log
  // entry and the DIB as it was, for an unreadable frame or one beyond the live view limit. Buffer lock held.
  bool TakeFrameHeader();
  // Decodes the newest frame into the DIB, re-reading the header for a frame of another size.
  bool DecodeNewestFrame();
  void Paint();

  LastError& lastError_;
  const ViewFinderSdk sdk_;
  // Start may store them while a worker reads them.
  std::atomic<prHandle> camera_{0};
  std::atomic<HWND> window_{nullptr};
  bool callbackStarted_ = false;  // the caller's thread only

  platform::NamedMutex bufferLock_;
  // Under bufferLock_, a named mutex (recursive and shared with every capture) that the thread-safety
  // analysis does not model: these three are checked by review and ThreadSanitizer only.
  std::unique_ptr<std::uint8_t[]> frame_;
  std::size_t frameLength_ = 0;
  std::size_t frameCapacity_ = 0;

  // The worker's alone. The pixel buffer grows to the largest frame seen and is never cleared: a decode
  // writes every byte of the DIB, row padding included.
  platform::BITMAPINFOHEADER header_{};
  std::unique_ptr<std::uint8_t[]> pixels_;
  std::atomic<std::size_t> pixelCapacity_{0};
};

}  // namespace camera
