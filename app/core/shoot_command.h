#pragma once
// The Shoot command: without a camera the error box; with the save dialog off and automatic shooting on,
// an automatic series; otherwise one picture under the next free name (its folder created first) through
// the progress window, asking for a name when the save dialog is on. A folder that cannot be created is
// told to the user and no picture is taken.

#include <functional>
#include <string>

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
  // kNoCamera, with no name taken, when there is no camera that is connected.
  FrameResult ShootFrame(const CameraSource& camera, SavePageState& state, FileNamer& namer);

 private:
  // The next free name with its folder, or the error box and an empty name.
  std::string NextName(SavePageState& state, FileNamer& namer);

  Services& services_;
  ShootingWindows& windows_;
  std::string retakeName_;  // the name of a series frame whose camera was lost during its capture
};

}  // namespace lum
