#include "imaging/img_capturer.h"

#include <string>
#include <utility>

#include "catalog/properties.h"
#include "common/log_file.h"
#include "common/result_codes.h"
#include "imaging/capture_file_move.h"
#include "imaging/capture_stages.h"
#include "imaging/image_buffer_lock.h"
#include "imaging/img_capturer_impl.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/mutex.h"
#include "platform/window.h"

namespace camera {

namespace {

constexpr std::uint16_t kTransferToComputer = 0x0002;

}  // namespace

ImgCapturerImpl::ImgCapturerImpl(LastError& lastError) : lastError_(lastError), bufferLock_(kImageBufferLockName) {}

ImgCapturerImpl::~ImgCapturerImpl() {
  releaser_.Join();
  Halt();
}

bool ImgCapturerImpl::Snapshoot(const wchar_t* fileName, HWND progressWindow, prHandle camera,
                                std::uint32_t transferSize, bool setsTransferMode) {
  if (fileName == nullptr || camera == 0 || transferSize == 0) {
    ReportError(
        camera_codes::kMissingPointer, lastError_,
        "Bad parameter for grabbing frame (_fileName == NULL || _hCamera == NULL || _transBufferSize == NULL )");
    return false;
  }
  if (releasing_) {
    // The previous picture's release still waits for the camera: this one would only queue behind it.
    ReportError(prERR_BUSY, lastError_, "Releasing data failed when tried to make snapshot: the previous release "
                                        "still waits for the camera");
    return false;
  }
  releaser_.Join();  // the previous shot's thread, past its wait for the camera
  {
    platform::MutexLock lock(parametersMutex_);
    parameters_.window = progressWindow;
    parameters_.file = std::filesystem::path(platform::WideToUtf8(fileName));
    parameters_.camera = camera;
    parameters_.transferSize = transferSize;
  }
  if (progressWindow != nullptr) platform::SendMessage(progressWindow, platform::WM_CAPTURE_PROGRESS, 0, 0);
  releasing_ = true;
  if (!releaser_.Start(
          [this, progressWindow, camera, setsTransferMode] { Release(progressWindow, camera, setsTransferMode); })) {
    releasing_ = false;
    ReportError(prERR_IO, lastError_, "Releasing data failed when tried to make snapshot: no release thread");
    return false;
  }
  return true;
}

void ImgCapturerImpl::Release(HWND window, prHandle camera, bool setsTransferMode) {
  const std::uint16_t mode = kTransferToComputer;
  const std::uint16_t property = catalog::prop::CaptureTransferMode;
  // A camera without the transfer mode keeps its pictures on its card: the SDK deletes each once fetched.
  prResponse r = setsTransferMode ? PR_SetDevicePropValue(camera, property, sizeof mode, &mode) : prOK;
  if (r != prOK) {
    ReportError(
        r, lastError_,
        "Setting device property value prPTP_DEV_PROP_CAPTURE_TRANSFER_MODE failed when tried to make snapshot");
  } else if (r = PR_RC_Release(camera); r != prOK) {
    ReportError(r, lastError_, "Releasing data failed when tried to make snapshot");
  }
  releasing_ = false;
  if (r == prOK) return;
  // No picture is coming: the progress window learns it now rather than at its time-out.
  if (window != nullptr) platform::SendMessage(window, platform::WM_CAPTURE_PROGRESS, 4, 0);
  ForgetWindow(window);
}

bool ImgCapturerImpl::FetchReleasedData(prObjectHandle object) {
  {
    platform::MutexLock lock(parametersMutex_);
    // An empty file name or zero camera means that no Snapshoot has stored its parameters yet, so
    // there is nowhere to put the picture.
    if (object == 0 || parameters_.file.empty() || parameters_.camera == 0) return false;
    // A worker that still runs has taken its own copy: this only names the picture of the next start.
    parameters_.object = object;
  }
  // Refused while a capture worker runs: this picture is not fetched.
  return StartWorker(Launch::kAtOnce);
}

void ImgCapturerImpl::StopCapture() {
  releaser_.Join();  // at teardown the camera is gone or its link cut: a release still running ends now
  StopWorker();
  // A picture released but not yet announced never comes now: the progress window learns it at once
  // (posted: the window's thread may be the one tearing the camera down) rather than at its time-out.
  HWND awaiting = nullptr;
  {
    platform::MutexLock lock(parametersMutex_);
    awaiting = std::exchange(parameters_.window, nullptr);
  }
  if (awaiting != nullptr) platform::PostMessage(awaiting, platform::WM_CAPTURE_PROGRESS, 4, 0);
}

std::int32_t ImgCapturerImpl::Prepare() {
  Parameters capture;
  {
    platform::MutexLock lock(parametersMutex_);
    capture = parameters_;
  }
  CaptureStages stages(lastError_, capture.file, capture.window, bufferLock_, [this] { return StopRequested(); });
  // The SDK calls the data callback for every stage on this thread before it returns.
  const prResponse r = PR_RC_GetReleasedData(capture.camera, capture.object, prEVENT_FULL_VIEW_RELEASED,
                                             capture.transferSize, &stages, &CaptureStages::DataCallback);
  stages.Abandon();
  if (r == prOK && stages.Completed()) {
    ForgetWindow(capture.window);
    return 2;
  }
  if (r != prOK) {
    ReportError(r, lastError_, "Get released data failed when tried to make snapshot");
  } else {
    LogError("Get released data ended without completing the capture file");
  }
  // The progress window learns at once that no picture is coming, rather than waiting for its time-out,
  // and (with the errno) when it was the file that failed rather than the camera.
  if (capture.window != nullptr) {
    platform::SendMessage(capture.window, platform::WM_CAPTURE_PROGRESS, 4, static_cast<LPARAM>(stages.FileError()));
  }
  ForgetWindow(capture.window);
  return 1;
}

void ImgCapturerImpl::ForgetWindow(HWND window) {
  platform::MutexLock lock(parametersMutex_);
  if (parameters_.window == window) parameters_.window = nullptr;
}

ImgCapturer::ImgCapturer(LastError& lastError) : impl_(std::make_unique<ImgCapturerImpl>(lastError)) {}
ImgCapturer::~ImgCapturer() = default;
bool ImgCapturer::Snapshoot(const wchar_t* fileName, HWND progressWindow, prHandle camera, std::uint32_t transferSize,
                            bool setsTransferMode) {
  return impl_->Snapshoot(fileName, progressWindow, camera, transferSize, setsTransferMode);
}
bool ImgCapturer::FetchReleasedData(prObjectHandle object) { return impl_->FetchReleasedData(object); }
void ImgCapturer::StopWorker() { impl_->StopCapture(); }
bool ImgCapturer::MoveFile(const wchar_t* target, const wchar_t* source) { return MoveCaptureFile(target, source); }

}  // namespace camera
