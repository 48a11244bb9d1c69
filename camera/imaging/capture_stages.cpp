/*
 * Turns the SDK's data callbacks for one picture into a file on disk. DataCallback finds the
 * object through its context, and OnProgress picks the step by message kind, so a header has to
 * come before data and termination. The descriptor and the ended flag carry the state from one
 * callback to the next. File access happens under the shared buffer lock; window messages and
 * error reports go out once it is released.
 */
#include "imaging/capture_stages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "common/log_file.h"
#include "common/result_codes.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace camera {

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Writes all of `bytes` at `offset`; 0 or the errno of the failure.
int WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t length, std::uint64_t offset) {
  // pwrite may take only part: if 4 of 10 bytes at offset 100 are written, the next turn writes 6
  // at 104. It ignores the file position, so chunks may arrive in any order.
  while (length > 0) {
    const ssize_t written = ::pwrite(fd, bytes, length, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // Without this a write that makes no progress would loop forever.
    if (written == 0) return EIO;
    bytes += written;
    length -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

}  // namespace

// The error record and the lock are kept by reference, so both must outlive this object.
CaptureStages::CaptureStages(LastError& lastError, std::filesystem::path file, HWND window,
                             platform::NamedMutex& bufferLock, std::function<bool()> stopRequested)
    : lastError_(lastError),
      file_(std::move(file)),
      window_(window),
      bufferLock_(bufferLock),
      stopRequested_(std::move(stopRequested)) {}

CaptureStages::~CaptureStages() { Abandon(); }

prResponse CaptureStages::DataCallback(prHandle, prObjectHandle, prContext context, prProgress* progress) {
  if (context == nullptr || progress == nullptr) return camera_codes::kMissingPointer;
  return static_cast<CaptureStages*>(context)->OnProgress(*progress);
}

prResponse CaptureStages::OnProgress(const prProgress& progress) {
  if (ended_) return camera_codes::kStageFailed;
  if (stopRequested_ && stopRequested_()) {
    // The owner is going away: end the transfer; the worker reports it.
    ended_ = true;
    Abandon();
    return camera_codes::kStageFailed;
  }
  try {
    switch (progress.message) {
      case prPROGRESS_HEADER: return Open();
      case prPROGRESS_DATA: return Write(progress);
      case prPROGRESS_TERMINATION: return Close();
      default: return prOK;  // other kinds carry nothing for the file
    }
  } catch (const std::exception& error) {
    // Nothing may escape into the SDK (a report or a send that ran out of memory).
    ended_ = true;
    Abandon();
    LogError(std::string("Capture stage failed: ") + error.what());
    return camera_codes::kStageFailed;
  }
}

prResponse CaptureStages::Open() {
  int error = 0;
  {
    std::lock_guard lock(bufferLock_);
    if (fd_ >= 0) ::close(fd_);  // a second header starts the file again
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) error = errno;
  }
  if (error != 0) return FileFailed("Opening capture file error: ", error);
  Send(1, 0);
  return prOK;
}

prResponse CaptureStages::Write(const prProgress& progress) {
  // Widened before adding, so the sum is not cut to 32 bits. Offset 2147483000 with length 648
  // ends exactly at the limit and passes; length 649 is refused.
  const std::uint64_t end = std::uint64_t{progress.offset} + progress.length;
  if (end > kMaxPictureEnd) {
    return Fail("Writing in capture file error: ", "chunk at " + std::to_string(progress.offset) + " of " +
                                                       std::to_string(progress.length) + " bytes ends past 2 GiB");
  }
  if (progress.data == nullptr) return Fail("Writing in capture file error: ", "chunk without data");
  if (fd_ < 0) return Fail("Writing in capture file error: ", "the capture file is not open");
  int error = 0;
  {
    std::lock_guard lock(bufferLock_);
    error = WriteAllAt(fd_, progress.data, progress.length, progress.offset);
  }
  // Called after the lock's scope, because the descriptor is still open and FileFailed leads to
  // Abandon, which takes the same lock.
  if (error != 0) return FileFailed("Writing in capture file error: ", error);
  Send(2, static_cast<LPARAM>(progress.percent));
  return prOK;
}

prResponse CaptureStages::Close() {
  if (fd_ < 0) return Fail("Closing capture file error: ", "the capture file is not open");
  int error = 0;
  {
    std::lock_guard lock(bufferLock_);
    // The descriptor is gone even when close reports an error; the data may not be.
    if (::close(fd_) != 0) error = errno;
    // Cleared even on error, so a later Abandon cannot close a number that may by then belong to
    // another file.
    fd_ = -1;
  }
  if (error != 0) return FileFailed("Closing capture file error: ", error);
  ended_ = true;
  completed_ = true;
  Send(3, 0);
  return prOK;
}

prResponse CaptureStages::Fail(const char* what, const std::string& reason) {
  ended_ = true;
  Abandon();
  ReportError(camera_codes::kStageFailed, lastError_, what + reason);
  return camera_codes::kStageFailed;
}

// Keeps the errno that ImgCapturerImpl sends with stage 4. Failures that go straight to Fail, such
// as a chunk without data, leave it 0.
prResponse CaptureStages::FileFailed(const char* what, int error) {
  fileError_ = error;
  return Fail(what, SystemReason(error));
}

// Can be repeated: once the descriptor is -1, the later calls from Prepare and the destructor
// return before locking.
void CaptureStages::Abandon() {
  if (fd_ < 0) return;
  std::lock_guard lock(bufferLock_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Stage 4 is not sent from here but by ImgCapturerImpl, after the transfer has returned.
void CaptureStages::Send(WPARAM stage, LPARAM value) const {
  if (window_ != nullptr) platform::SendMessage(window_, platform::WM_CAPTURE_PROGRESS, stage, value);
}

}  // namespace camera
