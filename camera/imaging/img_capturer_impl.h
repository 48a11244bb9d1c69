#pragma once
// Capture behind ImgCapturer. Snapshoot (caller's thread) stores the capture parameters and starts the
// release thread, which sets the transfer mode and releases the shutter: the caller never waits for the
// camera (a release lasts as long as the exposure, and a camera that hung in it as long as the SDK waits).
// FetchReleasedData (the SDK's event thread) starts the capture worker, which transfers the
// released picture through CaptureStages into the file. A capture that does not complete, whatever the
// reason, ends with WM_CAPTURE_PROGRESS 4 to the progress window. The threads involved: docs/threading.md.

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "common/last_error.h"
#include "imaging/thread.h"
#include "platform/mutex.h"
#include "platform/named_mutex.h"
#include "platform/worker_thread.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

class ImgCapturerImpl final : public Thread {
 public:
  explicit ImgCapturerImpl(LastError& lastError);
  ~ImgCapturerImpl() override;  // stops and joins a running capture, serving sent messages meanwhile

  bool Snapshoot(const wchar_t* fileName, HWND progressWindow, prHandle camera, std::uint32_t transferSize,
                 bool setsTransferMode = true);
  bool FetchReleasedData(prObjectHandle object);
  void StopCapture();

 private:
  // What one capture uses; copied by the worker at its start, so a later Snapshoot cannot change the file
  // or the window under a running capture.
  struct Parameters {
    std::filesystem::path file;
    HWND window = nullptr;
    prHandle camera = 0;
    std::uint32_t transferSize = 0;
    prObjectHandle object = 0;
  };

  // The release thread: transfer mode and release; a failure ends the capture with stage 4.
  void Release(HWND window, prHandle camera, bool setsTransferMode);
  std::int32_t Prepare() override;
  std::int32_t Step() override { return 2; }  // never reached: Prepare always ends the worker
  // Forgets the progress window after a capture, unless a newer Snapshoot has named another.
  void ForgetWindow(HWND window);

  LastError& lastError_;
  platform::Mutex parametersMutex_;  // Snapshoot, the event thread and the worker meet here
  Parameters parameters_ LUM_GUARDED_BY(parametersMutex_);
  platform::NamedMutex bufferLock_;
  // Started by Snapshoot on the caller's thread and joined there (or by the destructor); it sends stage 4
  // to the progress window, so its joins serve sent messages.
  platform::WorkerThread releaser_;
  // The release thread waits for the camera (what is left after that ends at once, so a join then is short).
  std::atomic<bool> releasing_{false};
};

}  // namespace camera
