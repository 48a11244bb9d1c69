#pragma once
// Capture to file: Snapshoot stores the capture parameters and releases the shutter on a thread of its own
// (the caller never waits for the camera); when the camera
// reports the released picture, FetchReleasedData starts a worker that transfers it chunk by chunk into the
// file, sending WM_CAPTURE_PROGRESS (0, 1, 2 with the percentage, 3 when complete, 4 when it failed: with
// the errno when the file could not be written, 0 when the camera failed) to the progress window.

#include <cstdint>
#include <memory>

#include "common/last_error.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

class ImgCapturerImpl;

class ImgCapturer {
 public:
  explicit ImgCapturer(LastError& lastError);
  ~ImgCapturer();  // a running capture worker is stopped and joined first (serving sent messages)
  ImgCapturer(const ImgCapturer&) = delete;
  ImgCapturer& operator=(const ImgCapturer&) = delete;

  // Everything of CamCtrl::Snapshoot after its log entry: parameter check, stage-0 message, then the
  // transfer mode (when `setsTransferMode`: a camera that has the PowerShot's capture transfer mode) and the
  // release on the release thread. False when the capture cannot start (a bad
  // parameter, a release of the previous picture still waiting for the camera); a refused transfer mode or
  // release ends the capture with stage 4.
  bool Snapshoot(const wchar_t* fileName, HWND progressWindow, prHandle camera, std::uint32_t transferSize,
                 bool setsTransferMode);
  // Called from the camera's event thread for a full-view-released event.
  bool FetchReleasedData(prObjectHandle object);
  // Stops and joins a running worker (used by the connection's teardown).
  void StopWorker();

  // CamCtrl::MoveFileW.
  static bool MoveFile(const wchar_t* target, const wchar_t* source);

 private:
  std::unique_ptr<ImgCapturerImpl> impl_;
};

}  // namespace camera
