#pragma once
// One picture into its file, as the progress window runs it: a private temporary file, the shutter
// released 100 ms after opening, the capture's progress messages, a 10-second time-out, and at the end the
// picture copied or converted to its final name (or to the name the Save As dialog gives) and the
// temporary file deleted. Failures are told to the user: the time-out, a capture the library reports as
// failed (progress 4) or a release it refuses, and a picture that could not be saved (the temporary file
// that still holds it is named).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

inline constexpr std::uint32_t kTransferSize = 0x100000;

class CaptureController {
 public:
  // `window` receives the capture's progress messages and hands them to OnProgress; the temporary file is
  // made in `temporaryFolder`.
  CaptureController(Services& services, CameraSource camera, CaptureView& view, std::string finalName, bool askForName,
                    std::string temporaryFolder);
  ~CaptureController();
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;

  // Makes the temporary file and starts the 100 ms wait before the release. When no temporary file can be
  // made: the error box and End(kCaptureFailed).
  void Open(HWND window);
  // WM_CAPTURE_PROGRESS: 0 shows the bar, 2 moves it, 3 finishes, 4 fails at once. Finishing and failing
  // (a Save As dialog, a message box) run from a timer, after the worker's message has returned.
  void OnProgress(WPARAM stage, LPARAM value);
  // Esc: ends with kCaptureFailed.
  void Cancel();

  const std::string& TemporaryName() const { return temporaryName_; }
  // The file the picture was saved in; empty until it is saved, and when it was not (Save As cancelled).
  const std::string& SavedName() const { return savedName_; }
  bool Ended() const { return ended_; }

 private:
  void Release();
  void Finish();
  void Fail();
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
  std::string temporaryName_;
  std::string savedName_;
  HWND window_ = nullptr;
  bool ended_ = false;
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

}  // namespace lum
