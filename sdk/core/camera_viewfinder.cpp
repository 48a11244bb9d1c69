// The view-finder thread: asks the camera for one frame after the other and hands each to the frame
// callback. The camera paces the frames; the loop only backs off briefly when the camera is not ready.

#include <chrono>

#include "core/camera_object.h"
#include "platform/mutex.h"
#include "ptp/codes.h"

namespace sdkcore {
namespace {
constexpr std::chrono::milliseconds kNotReadyBackoff{30};
// Other callers' transactions closer together than this count as one burst the loop waits for.
constexpr std::chrono::milliseconds kQuietBeforeFrame{15};
// Live view never waits longer than this for other callers, however busy they keep the session.
constexpr std::chrono::milliseconds kLongestYield{250};
}  // namespace

void CameraObject::YieldToOtherCallers() {
  const auto giveUp = std::chrono::steady_clock::now() + kLongestYield;
  platform::MutexLock lock(viewFinderMutex_);
  for (;;) {
    if (viewFinderStop_) return;
    const auto now = std::chrono::steady_clock::now();
    const auto lastEnd =
        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastForeignCallEnd_.load()));
    const bool busy = foreignCalls_.load() > 0;
    const auto quietFrom = lastEnd + kQuietBeforeFrame;
    if ((!busy && now >= quietFrom) || now >= giveUp) return;
    viewFinderWake_.WaitUntil(viewFinderMutex_, busy ? giveUp : std::min(quietFrom, giveUp));
  }
}

prResponse CameraObject::StartViewFinder(prContext context, prViewFinderCallback callback) {
  if (callback == nullptr) return prERR_INVALID_PARAMETER;
  const auto personality = CurrentPersonality();
  if (!connected_ || !personality) return prERR_NOT_CONNECTED;
  if (!personality->HasViewFinder()) return prERR_NOT_SUPPORTED;  // a camera that sends no live image
  if (viewFinderRunning_) return prERR_BUSY;
  viewFinderThread_.Join();  // a loop that ended after a stop from inside its own callback
  if (const auto r = Transact(personality->ViewFinderSwitch(true)); r != prOK) return r;
  frameCallback_.Set(context, callback);
  {
    platform::MutexLock lock(viewFinderMutex_);
    viewFinderStop_ = false;
  }
  viewFinderRunning_ = true;
  if (!viewFinderThread_.Start([this] { ViewFinderLoop(); })) {
    viewFinderRunning_ = false;
    frameCallback_.Clear();
    Transact(personality->ViewFinderSwitch(false));
    return prERR_IO;
  }
  return prOK;
}

prResponse CameraObject::StopViewFinder() {
  if (!viewFinderRunning_.exchange(false)) {
    // Not started; still collect a loop that ended by itself.
    if (!viewFinderThread_.IsCurrentThread()) viewFinderThread_.Join();
    return prERR_NOT_STARTED;
  }
  {
    platform::MutexLock lock(viewFinderMutex_);
    viewFinderStop_ = true;
    capturePause_.reset();
  }
  viewFinderWake_.NotifyAll();
  releaseDone_.NotifyAll();  // a loop waiting for a release sees the stop
  frameCallback_.Clear();  // waits for a frame in delivery, unless this is that frame's callback
  if (!viewFinderThread_.IsCurrentThread()) viewFinderThread_.Join();
  // A release in progress turned the view finder off already (and holds the session).
  const auto personality = CurrentPersonality();
  if (!CurrentSession() || !personality || releaseInFlight_) return prOK;
  return Transact(personality->ViewFinderSwitch(false));
}

bool CameraObject::ViewFinderPausedForCapture() {
  if (!capturePause_) return false;
  const CapturePause& pause = *capturePause_;
  const bool taken = pause.announced && (pause.completed || !pause.needsCompletion);
  return !taken && std::chrono::steady_clock::now() < pause.resumeBy;
}

void CameraObject::NoteCaptureEvent(std::uint16_t code) {
  // The codes as delivered: the personality announces a picture as the full view released.
  const bool announcement = code == prEVENT_FULL_VIEW_RELEASED;
  if (!announcement && code != ptp::ev::CaptureComplete) return;
  {
    platform::MutexLock lock(viewFinderMutex_);
    if (!capturePause_) return;
    (announcement ? capturePause_->announced : capturePause_->completed) = true;
  }
  viewFinderWake_.NotifyAll();
}

void CameraObject::ViewFinderLoop() {
  const auto personality = CurrentPersonality();
  if (!personality) return;
  std::vector<std::uint8_t> frame;
  for (;;) {
    bool resume = false;
    {
      platform::MutexLock lock(viewFinderMutex_);
      if (capturePause_) {
        // A release turned the view finder off: wait until the camera has taken the picture.
        while (!viewFinderStop_ && ViewFinderPausedForCapture()) {
          viewFinderWake_.WaitUntil(viewFinderMutex_, capturePause_->resumeBy);
        }
        capturePause_.reset();
        resume = true;
      }
      if (viewFinderStop_) return;
    }
    YieldToOtherCallers();
    // A release holds the session for as long as the camera takes the picture (and one that hung in it,
    // for as long as the SDK waits): no frame until it is done, and a stop ends the wait.
    if (releaseInFlight_) {
      releaseDone_.Wait([this] { return !releaseInFlight_.load() || !viewFinderRunning_.load(); });
      continue;
    }
    prResponse result = prOK;
    {
      platform::ServingMutexLock session(sessionLock_);
      {
        // A release came in between: nothing until its picture is taken (the wait above turns the view
        // finder on again then).
        platform::MutexLock lock(viewFinderMutex_);
        if (capturePause_) continue;
      }
      if (resume) TransactLocked(personality->ViewFinderSwitch(true));
      result = TransactLocked(personality->FrameRequest(frame));
    }
    if (result == prOK && !frame.empty() && frame.size() <= UINT32_MAX) {
      frameCallback_.Invoke([&](prViewFinderCallback callback, void* context) {
        callback(handle_, context, static_cast<std::uint32_t>(frame.size()), frame.data());
      });
      continue;
    }
    if (result == prERR_DEVICE_DISCONNECTED || result == prERR_NOT_CONNECTED) return;
    platform::MutexLock lock(viewFinderMutex_);
    if (capturePause_) continue;
    viewFinderWake_.WaitFor(viewFinderMutex_, kNotReadyBackoff,
                            [this]() LUM_REQUIRES(viewFinderMutex_) { return viewFinderStop_; });
  }
}

}  // namespace sdkcore
