#pragma once
// One picture into its file, as the progress window runs it: a private temporary file (in the temporary
// folder, or beside the picture's name when the temporary folder has no room for a picture), the shutter
// released 100 ms after opening, the capture's progress messages, a 10-second time-out, and at the end the
// picture copied or converted to its final name (or to the name the Save As dialog gives) and the
// temporary file deleted. Failures are told to the user: the time-out, a capture the library reports as
// failed (progress 4) or a release it refuses, and a picture that could not be saved (the temporary file
// that still holds it is named).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

class CamCtrl;

namespace lum {

class Services;
class Timer;

// What the progress window shows.
class CaptureView {
 public:
  virtual ~CaptureView() = default;
  // The status text "Ожидание данных с устройства".
  virtual void ShowWaiting() = 0;
  // The progress bar at `percent` (0..100), shown instead of the status text.
  virtual void ShowProgress(int percent) = 0;
  // Closes the window with this result.
  virtual void End(int result) = 0;
};

// The current camera at the moment it is needed; null when there is none. A camera is never held across
// the event loop: a device change may remove it meanwhile.
using CameraSource = std::function<CamCtrl*()>;

// Results of the progress window.
inline constexpr int kCaptureSaved = 1;     // IDOK: captured (and saved, unless Save As was cancelled)
inline constexpr int kCaptureFailed = 2;    // IDCANCEL: timed out, failed or cancelled
inline constexpr int kCaptureNotSaved = 3;  // captured, but the picture could not be saved under its name
// The picture could not be written into a temporary file (no room, no file): nothing of it is kept.
inline constexpr int kCaptureNotWritten = 4;
// The camera went away during the capture of a series frame (no box: the series waits for the camera).
inline constexpr int kCaptureCameraLost = 5;

inline constexpr std::uint32_t kTransferSize = 0x100000;
// The progress window opens this long before the release, so that it is on the screen first.
inline constexpr std::chrono::milliseconds kWindowStartDelay{100};

class CaptureController {
 public:
  // `window` receives the capture's progress messages and hands them to OnProgress; the temporary file is
  // made in `temporaryFolder`.
  // `startDelay`: the wait before the release, for a window to show itself (none without a window).
  CaptureController(Services& services, CameraSource camera, CaptureView& view, std::string finalName, bool askForName,
                    std::string temporaryFolder, std::chrono::milliseconds startDelay = kWindowStartDelay);
  ~CaptureController();
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;

  // Makes the temporary file and starts the wait before the release. When no temporary file can be
  // made: the error box and End(kCaptureNotWritten).
  void Open(HWND window);
  // WM_CAPTURE_PROGRESS: 0 shows the bar, 2 moves it, 3 finishes, 4 fails at once (with the errno of the
  // temporary file when writing it failed). Finishing and failing (a Save As dialog, a message box) run from
  // a timer, after the worker's message has returned.
  void OnProgress(WPARAM stage, LPARAM value);
  // Esc: ends with kCaptureFailed.
  void Cancel();
  // A frame of a series: a capture that fails because the camera is gone ends with kCaptureCameraLost and
  // no box, so that an unattended series is not held by a box no one closes.
  void EndQuietlyWhenCameraLost() { quietWhenCameraLost_ = true; }
  // What a watcher of the transfer hears, with the temporary file's path: `started` once the temporary file
  // is made and the picture begins to arrive in it, `whole` once the whole picture is in it, before it is
  // saved under its name. On the user-interface thread, within the capture worker's message, so each must
  // return at once.
  struct TransferHooks {
    std::function<void(const std::string& temporaryName)> started;
    std::function<void(const std::string& temporaryName)> whole;
  };
  void SetTransferHooks(TransferHooks hooks) { transferHooks_ = std::move(hooks); }

  const std::string& TemporaryName() const { return temporaryName_; }
  // The file the picture was saved in; empty until it is saved, and when it was not (Save As cancelled).
  const std::string& SavedName() const { return savedName_; }
  bool Ended() const { return ended_; }

 private:
  void Release();
  void Finish();
  void Fail();
  // The temporary file could not take the picture (`error`: its errno): the error box names the file and
  // its folder, and nothing is kept.
  void FailWriting(int error);
  // No camera, one the library has dropped, or one that does not answer.
  bool CameraLost() const;
  void End(int result);
  // A temporary file that never got a byte of the picture, or only part of it (`failed`), is of no use to
  // anyone; one that holds a whole picture stays.
  void DropTemporaryFile(bool failed);

  Services& services_;
  CameraSource camera_;
  CaptureView& view_;
  const std::string finalName_;
  const bool askForName_;
  const std::string temporaryFolder_;
  const std::chrono::milliseconds startDelay_;
  std::string temporaryName_;
  std::string savedName_;
  HWND window_ = nullptr;
  bool quietWhenCameraLost_ = false;
  TransferHooks transferHooks_;
  bool ended_ = false;
  int writeError_ = 0;  // the errno stage 4 brought, 0 for a camera that failed
  std::unique_ptr<Timer> startTimer_;
  std::unique_ptr<Timer> timeoutTimer_;
  std::unique_ptr<Timer> finishTimer_;
  std::unique_ptr<Timer> failTimer_;
};

// The name the picture is saved under after the Save As dialog: with the BMP filter the last three
// characters become "bmp".
std::string SaveAsName(const std::string& chosen, bool bmpFilter);

// Why a picture could not be saved, from the errno of CamCtrl::MoveFileW.
std::string MoveFailureReason(int error);

// Where the temporary file of a picture is made, tried in this order (mkstemp patterns): the temporary
// folder, then the folder of the picture's final name (a hidden file there); the other way round when the
// temporary folder has no room for a picture, where a small one may still fit.
std::vector<std::string> TemporaryFilePatterns(const std::string& temporaryFolder, const std::string& finalName);

}  // namespace lum
