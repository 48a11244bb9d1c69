#include "imaging/view_finder.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "common/log_file.h"
#include "common/result_codes.h"
#include "imaging/image_buffer_lock.h"
#include "imaging/jpeg_codec.h"
#include "imaging/luma_histogram.h"
#include "imaging/picture_fit.h"
#include "imaging/view_finder_impl.h"
#include "platform/window.h"

namespace camera {

namespace {

// PowerShot cameras send view finder frames of about 320 x 240 pixels. A camera is a USB device and may send
// anything, so frames wider or taller than 4096 pixels, far beyond any view finder, are refused: a frame
// then costs at most a 48 MiB picture, whatever its header claims.
constexpr std::int32_t kMaxLiveViewSide = 4096;

}  // namespace

ViewFinderImpl::ViewFinderImpl(LastError& lastError, ViewFinderSdk sdk)
    : lastError_(lastError), sdk_(std::move(sdk)), bufferLock_(kImageBufferLockName) {}

ViewFinderImpl::~ViewFinderImpl() {
  // The owner normally stops live view first; if it did not, no frame may reach a freed object.
  if (callbackStarted_) sdk_.term(camera_.load());
  Halt();
}

bool ViewFinderImpl::Start(HWND window, prHandle camera) {
  if (window == nullptr) {
    ReportError(camera_codes::kZeroHandle, lastError_, "Attempt to start preview with preview window handle == 0.");
    return false;
  }
  window_.store(window);
  camera_.store(camera);

  bool started = true;
  if (callbackStarted_) {
    ReportWarning(camera_codes::kAlreadyUndone, lastError_,
                  "Attempt to initiate view finder callback function when it already initiated.");
  } else if (const prResponse r = sdk_.start(camera, this, &ViewFinderImpl::FrameCallback); r == prERR_NOT_SUPPORTED) {
    // Not a failure of this start but what the camera is: its code stays the connection's last error.
    ReportError(r, lastError_, "The camera sends no live image.");
    return false;
  } else if (r != prOK) {
    ReportError(r, lastError_, "Failed while set events processing callback function.");
    started = false;
  } else {
    callbackStarted_ = true;
  }
  // The callback stays registered when only the worker cannot start (for example one still runs).
  if (started) started = StartWorker(Launch::kOnFirstWakeUp);
  if (!started) {
    ReportError(static_cast<std::uint32_t>(errno), lastError_, "Can not start view finder.");
    return false;
  }
  return true;
}

bool ViewFinderImpl::Stop() {
  if (!Running()) return false;
  bool outcome = true;
  if (!callbackStarted_) {
    ReportWarning(camera_codes::kAlreadyUndone, lastError_,
                  "Attempt to terminate view finder callback function when it already terminated.");
  } else if (const prResponse r = sdk_.term(camera_.load()); r != prOK) {
    ReportError(r, lastError_, "Failed while terminating view finder callback function");
    outcome = false;
  } else {
    callbackStarted_ = false;
  }
  // An SDK failure still stops the worker; only the result says so.
  if (!StopWorker()) return false;
  return outcome;
}

prResponse ViewFinderImpl::FrameCallback(prHandle, prContext context, std::uint32_t size, void* frame) {
  if (context == nullptr || frame == nullptr || size == 0) return camera_codes::kMissingPointer;
  try {
    static_cast<ViewFinderImpl*>(context)->TakeFrame(static_cast<const std::uint8_t*>(frame), size);
  } catch (const std::exception& error) {
    // Out of memory for a larger buffer: this frame is dropped, the buffer keeps the previous one.
    LogError(std::string("Live view frame dropped: ") + error.what());
  }
  return prOK;
}

void ViewFinderImpl::TakeFrame(const std::uint8_t* bytes, std::uint32_t size) {
  {
    std::lock_guard lock(bufferLock_);
    if (frameCapacity_ <= size) {
      // Grows to twice the frame that did not fit, so that slightly larger frames do not reallocate; never
      // shrinks. The old contents are not kept.
      const std::size_t capacity = std::size_t{2} * size;
      frame_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
      frameCapacity_ = capacity;
    }
    frameLength_ = size;
    std::memcpy(frame_.get(), bytes, size);
  }
  WakeUp();
}

std::size_t ViewFinderImpl::FrameCapacity() {
  std::lock_guard lock(bufferLock_);
  return frameCapacity_;
}

std::int32_t ViewFinderImpl::Prepare() {
  std::lock_guard lock(bufferLock_);
  // No frame yet (a stop came first), or an unreadable or refused first frame, ends the worker.
  return TakeFrameHeader() ? 0 : 1;
}

bool ViewFinderImpl::TakeFrameHeader() {
  platform::BITMAPINFOHEADER header{};
  if (!ReadJpegHeader(frame_.get(), frameLength_, &header)) return false;
  if (header.biWidth > kMaxLiveViewSide || header.biHeight > kMaxLiveViewSide) {
    LogError("Live view frame refused: " + std::to_string(header.biWidth) + " x " + std::to_string(header.biHeight) +
             " pixels is beyond the live view limit of " + std::to_string(kMaxLiveViewSide) + " x " +
             std::to_string(kMaxLiveViewSide));
    return false;
  }
  if (header.biSizeImage > pixelCapacity_.load()) {
    pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(header.biSizeImage);
    pixelCapacity_ = header.biSizeImage;
  }
  header_ = header;
  return true;
}

std::int32_t ViewFinderImpl::Step() {
  bool decoded = false;
  {
    std::lock_guard lock(bufferLock_);
    decoded = DecodeNewestFrame();
  }
  if (decoded) Paint();
  // Also after a failed decode: a frame that came meanwhile left a wake-up pending and is decoded at once,
  // while a broken frame with none behind it is not decoded (and logged) over and over.
  WaitForWakeUp();
  return 0;
}

bool ViewFinderImpl::DecodeNewestFrame() {
  const JpegDecode result = DecodeJpeg(frame_.get(), frameLength_, header_, pixels_.get());
  if (result != JpegDecode::kOtherSize) return result == JpegDecode::kDecoded;
  if (!TakeFrameHeader()) return false;
  return DecodeJpeg(frame_.get(), frameLength_, header_, pixels_.get()) == JpegDecode::kDecoded;
}

void ViewFinderImpl::Paint() {
  const HWND window = window_.load();
  RECT client{};
  if (!platform::GetClientRect(window, &client)) return;
  const auto fitted =
      FitPicture(header_.biWidth, header_.biHeight, client.right - client.left, client.bottom - client.top);
  if (!fitted) return;  // an empty client area (a minimised window) shows nothing
  // The window copies the pixels and paints them later on its own thread, smoothing as it stretches. The
  // histogram is counted only for a window that shows one.
  if (platform::WantsHistogram(window)) {
    const platform::LumaHistogram histogram = CountLuma(header_, pixels_.get(), kLiveHistogramStep);
    platform::DrawDib(window, header_, pixels_.get(), *fitted, &histogram);
  } else {
    platform::DrawDib(window, header_, pixels_.get(), *fitted);
  }
}

ViewFinder::ViewFinder(LastError& lastError) : impl_(std::make_unique<ViewFinderImpl>(lastError)) {}
ViewFinder::~ViewFinder() = default;
bool ViewFinder::Start(HWND window, prHandle camera) { return impl_->Start(window, camera); }
bool ViewFinder::Stop() { return impl_->Stop(); }
bool ViewFinder::Running() const { return impl_->Running(); }

}  // namespace camera
