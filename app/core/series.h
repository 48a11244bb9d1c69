#pragma once
// An automatic series as its window runs it: the first frame at once, then a countdown of the interval
// in one-second ticks before each further frame (with interval 0, the next frame as soon as the previous
// one is saved and the window's loop has run), and when the last frame is taken the after-series
// actions in their order (power off, open the folder, end the program). A frame that fails ends the
// series; one whose picture could not be saved at all (no folder, no file) also skips the after-series
// actions. A frame without a camera (it went away, also during the capture) is taken again when the
// camera is back: the series waits for it up to its time-out, counting the time down in the window, and
// ends when it does not come. While the series runs the system is kept from sleeping.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/series_parameters.h"

namespace lum {

class Services;
class SleepInhibitor;
class Timer;

// What the series window shows.
class SeriesView {
 public:
  virtual ~SeriesView() = default;
  // Frames left ("%d") and the countdown ("%.2d:%.2d:%.2d").
  virtual void ShowValues(std::int32_t framesLeft, std::uint32_t countdown) = 0;
  // The camera is gone and the series waits for it: frames left and the seconds it still waits.
  virtual void ShowWaitingForCamera(std::int32_t framesLeft, std::uint32_t waitLeft) {
    ShowValues(framesLeft, waitLeft);
  }
  // Closes the window with this result (when the handler that called it returns).
  virtual void End(int result) = 0;
};

enum class FrameResult {
  kCaptured,  // the picture is in its file
  kFailed,    // the capture failed or was cancelled: the series ends
  kStopped,   // no picture could be taken (no name, no folder): the series ends without the after-series actions
  kNotSaved,  // the picture stays in its temporary file, not saved: as kStopped, and the series says what it kept
  kNoCamera,  // no camera to take it (gone, or lost during the capture): the frame waits for the camera
};

// Results of the series window.
inline constexpr int kSeriesDone = 1;
inline constexpr int kSeriesCancelled = 2;
inline constexpr int kSeriesFrameFailed = 10;

class Series {
 public:
  // `shootFrame` takes one picture under the next free name (modally).
  Series(Services& services, SeriesParameters parameters, std::function<FrameResult()> shootFrame, SeriesView& view);
  ~Series();
  Series(const Series&) = delete;
  Series& operator=(const Series&) = delete;

  // The window has opened: frames 0 ends at once with nothing shot; otherwise the first frame.
  void Open();
  // Cancel or Esc: the series stops, no after-series action. Called during a frame (from the frame's own
  // loop), the frame's picture is kept and nothing follows it.
  void Cancel();
  // While the user is asked whether to stop: no countdown tick, no look for the camera and no after-series
  // action happens (a frame in progress finishes); Resume goes on from there.
  void Hold();
  void Resume();
  bool Ended() const { return ended_; }
  std::int32_t FramesLeft() const { return parameters_.frames; }
  std::uint32_t Countdown() const { return countdown_; }
  bool WaitingForCamera() const { return waiting_; }

 private:
  void OnTick();
  // Shoots one frame and goes on: countdown for the next, the after-series actions, or the end.
  void ShootAndContinue();
  // The frame found no camera: the wait for it begins or goes on; it ends the series when it is over.
  void AwaitCamera();
  void AfterSeries();
  void Finish();  // the last frame is taken: the after-series actions and the end
  void End(int result);

  Services& services_;
  SeriesParameters parameters_;
  std::function<FrameResult()> shootFrame_;
  SeriesView& view_;
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<SleepInhibitor> inhibitor_;
  std::uint32_t countdown_ = 0;
  std::int32_t saved_ = 0;  // frames whose picture is in its file
  bool held_ = false;
  bool tickHeld_ = false;      // a tick came while held: the timer starts again on Resume
  bool finishHeld_ = false;    // the last frame was taken while held: the end comes on Resume
  bool waiting_ = false;       // for the camera, to take the frame again
  std::uint64_t looksLeft_ = 0;  // while waiting: the looks for the camera still to come
  bool ended_ = false;
};

}  // namespace lum
