#include "core/capture_controller.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "camera/camera.h"
#include "core/services.h"
#include "core/shooting_texts.h"
#include "core/texts.h"
#include "platform/codepage.h"

namespace lum {

namespace {

using namespace std::chrono_literals;

constexpr auto kTimeout = 10000ms;
// Room a picture needs at most (the largest JPEGs of these cameras are a few megabytes), with a margin.
constexpr std::uint64_t kRoomForAPicture = 64u << 20;

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Free bytes for this user in the folder; 0 when it cannot be asked.
std::uint64_t FreeSpace(const std::string& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// Names ending in "bmp" in any letter case are converted by the library; everything else is a JPEG.
bool IsBmpName(const std::string& name) {
  if (name.size() < 3) return false;
  std::string ending = name.substr(name.size() - 3);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == "bmp";
}

// The process's file creation mask, read without changing it.
mode_t CreationMask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// Renames the temporary file to `target` (same file system only) and gives it the mode of a new file
// instead of the temporary file's private one. False when it did not move.
bool MoveInPlace(const std::string& temporary, const std::string& target) {
  struct stat info {};
  // Never over a folder or a link: only a plain file or no file is replaced.
  if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return false;
  ::chmod(target.c_str(), 0666 & ~CreationMask());
  return true;
}

}  // namespace

CaptureController::CaptureController(Services& services, CameraSource camera, CaptureView& view, std::string finalName,
                                     bool askForName, std::string temporaryFolder, std::chrono::milliseconds startDelay)
    : services_(services),
      camera_(std::move(camera)),
      view_(view),
      finalName_(std::move(finalName)),
      askForName_(askForName),
      temporaryFolder_(std::move(temporaryFolder)),
      startDelay_(startDelay) {
  startTimer_ = services_.MakeTimer([this] { Release(); });
  timeoutTimer_ = services_.MakeTimer([this] { Fail(); });
  finishTimer_ = services_.MakeTimer([this] { Finish(); });
  failTimer_ = services_.MakeTimer([this] { Fail(); });
}

CaptureController::~CaptureController() = default;

void CaptureController::Open(HWND window) {
  window_ = window;
  std::string reasons;
  for (std::string pattern : TemporaryFilePatterns(temporaryFolder_, finalName_)) {
    // Created exclusively, readable by the user alone.
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
      ::close(fd);
      temporaryName_ = pattern;
      startTimer_->Start(startDelay_);
      return;
    }
    const std::string where = FolderOf(pattern) + ": " + SystemReason(errno);
    if (reasons.find(where) == std::string::npos) reasons += (reasons.empty() ? "" : "\n") + where;
  }
  ended_ = true;
  ShowError(services_, Tr(text::kTemporaryFileNotCreated), reasons);
  view_.End(kCaptureNotWritten);
}

std::vector<std::string> TemporaryFilePatterns(const std::string& temporaryFolder, const std::string& finalName) {
  const std::string temporary = WithSlash(temporaryFolder) + "tmpXXXXXX";
  const std::string beside = FolderOf(finalName) + ".tmpXXXXXX";
  if (FreeSpace(WithSlash(temporaryFolder)) >= kRoomForAPicture) return {temporary, beside};
  return {beside, temporary};
}

void CaptureController::Release() {
  startTimer_->Stop();
  if (ended_) return;
  CamCtrl* camera = camera_ ? camera_() : nullptr;
  if (camera == nullptr) {  // gone since the window opened
    Fail();
    return;
  }
  view_.ShowWaiting();
  timeoutTimer_->Start(kTimeout);
  const std::wstring file = platform::Utf8ToWide(temporaryName_);
  // A refused release sends no picture: it fails now rather than at the time-out.
  if (!camera->Snapshoot(file.c_str(), window_, kTransferSize) && !ended_) Fail();
}

void CaptureController::OnProgress(WPARAM stage, LPARAM value) {
  if (ended_) return;
  switch (stage) {
    case 0: view_.ShowProgress(0); break;
    case 1:
      if (transferHooks_.started) transferHooks_.started(temporaryName_);
      break;
    case 2: view_.ShowProgress(static_cast<int>(std::clamp<LPARAM>(value, 0, 100))); break;
    case 3:
      timeoutTimer_->Stop();
      if (transferHooks_.whole) transferHooks_.whole(temporaryName_);
      // Saving happens after the worker's message returns: the worker does not wait for a dialog or a
      // conversion.
      finishTimer_->Start(0ms);
      break;
    case 4:
      // The failure box opens after the worker's message has returned: the worker waits for no dialog,
      // and a camera dropped while the box is open finds its worker ended.
      timeoutTimer_->Stop();
      writeError_ = static_cast<int>(value);
      failTimer_->Start(0ms);
      break;
    default: break;
  }
}

void CaptureController::Finish() {
  finishTimer_->Stop();
  if (ended_) return;
  ended_ = true;  // from here on nothing the camera sends changes the outcome
  std::string name = finalName_;
  if (askForName_) {
    const std::optional<SaveAsChoice> choice = services_.SaveAsDialog(finalName_);
    // Cancelled: nothing is saved; the picture stays in the temporary file.
    if (!choice) {
      view_.End(kCaptureSaved);
      return;
    }
    name = SaveAsName(choice->path, choice->bmpFilter);
  }
  // A JPEG needs no copy when the temporary file can simply take its name.
  if (!IsBmpName(name) && MoveInPlace(temporaryName_, name)) {
    savedName_ = name;
    view_.End(kCaptureSaved);
    return;
  }
  struct stat before {};
  const bool existed = ::lstat(name.c_str(), &before) == 0;
  const std::wstring target = platform::Utf8ToWide(name);
  const std::wstring source = platform::Utf8ToWide(temporaryName_);
  if (CamCtrl::MoveFileW(target.c_str(), source.c_str())) {
    ::unlink(temporaryName_.c_str());
    savedName_ = name;
    view_.End(kCaptureSaved);
    return;
  }
  const int error = errno;
  // A file the failed move began is no picture; one that was there before is left to its owner.
  if (!existed) ::unlink(name.c_str());
  ShowError(services_, Tr(text::kPictureNotSaved) + name,
            MoveFailureReason(error) + "\n" + Tr(text::kPictureKeptIn) + temporaryName_);
  view_.End(kCaptureNotSaved);
}

void CaptureController::Fail() {
  if (ended_) return;
  if (writeError_ != 0) {
    FailWriting(writeError_);
    return;
  }
  if (quietWhenCameraLost_ && CameraLost()) {
    End(kCaptureCameraLost);
    return;
  }
  End(kCaptureFailed);
  services_.MessageBox(Tr(text::kCaptureFailed));
}

bool CaptureController::CameraLost() const {
  CamCtrl* camera = camera_ ? camera_() : nullptr;
  return camera == nullptr || !camera->IsValid() || !camera->Responds();
}

void CaptureController::FailWriting(int error) {
  const std::string file = temporaryName_;
  std::string reason = SystemReason(error);
  if (NoRoom(error)) reason = Tr(text::kNoRoomInFolder) + FolderOf(file) + " (" + reason + ")";
  End(kCaptureNotWritten);  // the part that arrived is no picture: it goes
  ShowError(services_, Tr(text::kPictureNotWritten) + file, reason);
}

void CaptureController::Cancel() {
  if (ended_) return;
  End(kCaptureFailed);
}

void CaptureController::End(int result) {
  ended_ = true;
  startTimer_->Stop();
  timeoutTimer_->Stop();
  finishTimer_->Stop();
  failTimer_->Stop();
  DropTemporaryFile(result == kCaptureFailed || result == kCaptureNotWritten || result == kCaptureCameraLost);
  view_.End(result);
}

void CaptureController::DropTemporaryFile(bool failed) {
  if (temporaryName_.empty()) return;
  // A failed capture never delivered the whole picture: whatever part of it arrived is no picture.
  struct stat info {};
  if (failed || (::stat(temporaryName_.c_str(), &info) == 0 && info.st_size == 0)) ::unlink(temporaryName_.c_str());
}

std::string SaveAsName(const std::string& chosen, bool bmpFilter) {
  if (!bmpFilter || chosen.size() < 3) return chosen;
  return chosen.substr(0, chosen.size() - 3) + "bmp";
}

std::string MoveFailureReason(int error) {
  if (error == EBADMSG) return Tr(text::kPictureNotConverted);
  if (error == 0) return Tr(text::kUnknownReason);
  return SystemReason(error);
}

}  // namespace lum
