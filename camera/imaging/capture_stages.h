#pragma once
// One capture's file and progress messages, driven stage by stage by the SDK's data callback on the
// capture worker: the header opens (creates or empties) the file, each chunk is written at its offset, the
// termination closes it. After each stage that succeeded, WM_CAPTURE_PROGRESS is sent to the progress
// window (1; 2 with the percentage; 3 when complete). A stage that fails is reported as an error with code
// 8, sends nothing and ends the capture: later stages do nothing, so a failed capture never reaches 3.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/last_error.h"
#include "platform/named_mutex.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

class CaptureStages {
 public:
  // Chunks must end within this many bytes from the start of the picture.
  static constexpr std::uint64_t kMaxPictureEnd = std::uint64_t{1} << 31;

  // `window` may be null (nothing is sent); `stopRequested` is asked at every stage and ends the capture.
  CaptureStages(LastError& lastError, std::filesystem::path file, HWND window, platform::NamedMutex& bufferLock,
                std::function<bool()> stopRequested);
  ~CaptureStages();  // closes a file that a broken transfer left open
  CaptureStages(const CaptureStages&) = delete;
  CaptureStages& operator=(const CaptureStages&) = delete;

  // Registered with PR_RC_GetReleasedData with a CaptureStages as context. 0 when handled (also for kinds
  // it ignores); 0x21 for a null context or record; 8 when the stage failed or the capture had ended.
  static prResponse DataCallback(prHandle camera, prObjectHandle object, prContext context, prProgress* progress);
  prResponse OnProgress(const prProgress& progress);

  // The termination closed the file and its message went out.
  bool Completed() const { return completed_; }
  // The errno of the capture file's failure (it could not be opened, written or closed: a full disk); 0
  // when the file did not fail.
  int FileError() const { return fileError_; }
  // Closes the file if a transfer that ended early left it open (errors ignored: the capture failed anyway).
  void Abandon();

 private:
  prResponse Open();
  prResponse Write(const prProgress& progress);
  prResponse Close();
  prResponse Fail(const char* what, const std::string& reason);
  prResponse FileFailed(const char* what, int error);
  void Send(WPARAM stage, LPARAM value) const;

  LastError& lastError_;
  const std::filesystem::path file_;
  const HWND window_;
  platform::NamedMutex& bufferLock_;
  const std::function<bool()> stopRequested_;
  int fd_ = -1;
  bool ended_ = false;  // failed or completed: later stages do nothing
  bool completed_ = false;
  int fileError_ = 0;
};

}  // namespace camera
