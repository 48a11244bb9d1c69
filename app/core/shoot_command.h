#pragma once
// The Shoot command: without a camera the error box; with the save dialog off and automatic shooting on,
// an automatic series; otherwise one picture under the next free name (its folder created first) through
// the progress window, asking for a name when the save dialog is on. A folder that cannot be created is
// told to the user and no picture is taken.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/capture_controller.h"
#include "core/series.h"
#include "core/series_parameters.h"

namespace lum {

class FileNamer;
class Services;
struct SavePageState;

// What a picture is taken for: the Shoot command (with the Save As dialog or without), or a frame of a
// series (a camera lost during it ends it quietly, for the series to wait for the camera).
enum class CaptureFor { kPicture, kPictureAskingName, kSeriesFrame };

// The modal windows of shooting.
class ShootingWindows {
 public:
  virtual ~ShootingWindows() = default;
  // The progress window for one picture; its result (kCaptureSaved, kCaptureFailed, kCaptureNotSaved,
  // kCaptureNotWritten, and for a series frame kCaptureCameraLost).
  virtual int RunCapture(const CameraSource& camera, const std::string& finalName, CaptureFor purpose) = 0;
  // The series window; `shootFrame` takes each picture.
  virtual void RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) = 0;
};

class ShootCommand {
 public:
  ShootCommand(Services& services, ShootingWindows& windows) : services_(services), windows_(windows) {}

  // `camera` gives the current camera, if any. `preview` is the page's preview of the name.
  void Run(const CameraSource& camera, SavePageState& state, FileNamer& namer, const std::string& preview);
  // One frame of a series: the next free name and the progress window without a Save As dialog;
  // kNoCamera, with no name taken, when there is no camera that is connected. With bracketing on, the
  // frame is the whole bracket.
  FrameResult ShootFrame(const CameraSource& camera, SavePageState& state, FileNamer& namer);

 private:
  // The next free name with its folder, or the error box and an empty name; `tails` as FileNamer takes them.
  std::string NextName(SavePageState& state, FileNamer& namer, const std::vector<std::string>& tails = {});
  // One picture of a series under `name` through the progress window, its result as a frame's.
  FrameResult TakeFrame(const CameraSource& camera, const std::string& name);
  // The pictures of one bracket under one number, each at its compensation, and the compensation set
  // back: kCaptured when all are in their files.
  FrameResult ShootBracket(const CameraSource& camera, SavePageState& state, FileNamer& namer);

  Services& services_;
  ShootingWindows& windows_;
  std::string retakeName_;  // the name of a series frame whose camera was lost during its capture
  // The user's compensation of a bracket whose camera was lost before it was set back: the bracket taken
  // again is around it, and sets it back.
  std::optional<std::int32_t> bracketBase_;
};

}  // namespace lum
