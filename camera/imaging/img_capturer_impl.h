#pragma once
// Capture behind ImgCapturer. Snapshoot (caller's thread) stores the capture parameters and releases the
// shutter; FetchReleasedData (the SDK's event thread) starts the capture worker, which transfers the
// released picture through CaptureStages into the file. A capture that does not complete, whatever the
// reason, ends with WM_CAPTURE_PROGRESS 4 to the progress window. The threads involved: docs/threading.md.

#include <cstdint>
#include <filesystem>

#include "common/last_error.h"
#include "imaging/thread.h"
#include "platform/mutex.h"
#include "platform/named_mutex.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

class ImgCapturerImpl final : public Thread {
 public:
  explicit ImgCapturerImpl(LastError& lastError);
  ~ImgCapturerImpl() override;  // stops and joins a running capture, serving sent messages meanwhile

  bool Snapshoot(const wchar_t* fileName, HWND progressWindow, prHandle camera, std::uint32_t transferSize);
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

  std::int32_t Prepare() override;
  std::int32_t Step() override { return 2; }  // never reached: Prepare always ends the worker
  // Forgets the progress window after a capture, unless a newer Snapshoot has named another.
  void ForgetWindow(HWND window);

  LastError& lastError_;
  platform::Mutex parametersMutex_;  // Snapshoot, the event thread and the worker meet here
  Parameters parameters_ LUM_GUARDED_BY(parametersMutex_);
  platform::NamedMutex bufferLock_;
};

}  // namespace camera
