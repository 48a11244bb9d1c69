#include "common/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/file_text.h"
#include "platform/at_exit.h"
#include "platform/mutex.h"
#include "platform/named_mutex.h"

namespace camera {

namespace {

constexpr std::uint64_t kDefaultHalfSize = 0xFFFF;
constexpr const char* kMutexName = "Korvel Lumetra Log File Mutex";

// "Date: dd:mm:yyyy, time: hh:mm:ss" in local time; empty when the time cannot be had.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  char buffer[128];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "Date: %d:%m:%Y, time: %H:%M:%S", &local);
  return std::string(buffer, length);
}

std::string FormatCode(std::uint32_t code) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " Error code: 0x%x", code);
  return buffer;
}

}  // namespace

struct LogFile::State {
  int fd = -1;
  std::uint64_t halfSize = 0;
  bool writeFailed = false;
  std::optional<platform::NamedMutex> mutex;  // created, never owned: the name marks the log for others

  // Writes one piece with a single call; a failure ends writing for the rest of the run.
  void Write(std::string_view bytes) {
    if (fd < 0 || writeFailed) return;
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        writeFailed = true;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // The log begins as this class begins it: with the line of a new log, a start banner or a cut mark.
  // Anything else is not LUM's log and is never cut.
  bool IsOwnLog() const {
    static constexpr std::string_view kStarts[] = {"Log file has not founded", "\r\n\r\n\r\n////", "<CUT>"};
    char head[32] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got <= 0) return got == 0;
    const std::string_view begin(head, static_cast<std::size_t>(got));
    for (const std::string_view start : kStarts)
      if (begin.starts_with(start)) return true;
    return false;
  }

  void Trim() {
    struct stat info {};
    if (fstat(fd, &info) != 0) return;
    if (!IsOwnLog()) {
      ::lseek(fd, 0, SEEK_END);
      return;
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    if (length / 2 < halfSize) {  // below twice the half size (written so that it cannot overflow)
      ::lseek(fd, 0, SEEK_END);
      return;
    }
    std::vector<char> kept(halfSize);
    std::size_t got = 0;
    while (got < kept.size()) {
      const ssize_t n = ::pread(fd, kept.data() + got, kept.size() - got, static_cast<off_t>(length - halfSize + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != kept.size() || ::ftruncate(fd, static_cast<off_t>(halfSize)) != 0) {
      ::lseek(fd, 0, SEEK_END);  // keep the file whole rather than lose its tail
      return;
    }
    ::lseek(fd, 0, SEEK_SET);
    Write(ToFileText("<CUT>" + Stamp() + "<\\CUT>\n"));
    Write(std::string_view(kept.data(), kept.size()));
  }
};

LogFile& LogFile::Instance() {
  // Never destroyed: the library logs from the SDK's threads and from destructors that may run at exit in
  // any order with this one. A log still open then gets its finish banner; later entries are not written.
  static LogFile& log = *new LogFile;
  static const platform::AtExit closeAtExit([] { log.Close(); });
  return log;
}

LogFile::LogFile() : state_(std::make_unique<State>()) {
  try {
    state_->mutex.emplace(kMutexName);
  } catch (const std::exception&) {
    // No lock folder: the log works without its name marker.
  }
}

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::filesystem::path& path, std::uint64_t halfSize) {
  platform::MutexLock lock(mutex_);
  if (state_->fd >= 0) {
    // A second open closes the first log properly.
    state_->Write(ToFileText("\nEnd logging. \n" + std::string(38, '/') + "FINISH" + std::string(48, '/') + Stamp()));
    ::close(state_->fd);
    state_->fd = -1;
  }
  state_->halfSize = halfSize == 0 ? kDefaultHalfSize : halfSize;
  state_->writeFailed = false;

  // The log is a regular file of its own: a link or a device under its name is not opened.
  bool created = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    created = fd >= 0;
  }
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1)) {
    ::close(fd);
    fd = -1;
  }
  // Others may read the log, but only one writer may hold it.
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
  }
  state_->fd = fd;
  if (fd < 0) return false;  // the run goes on without a log

  if (created) state_->Write(ToFileText("Log file has not founded. The new log-file has started. " + Stamp()));
  state_->Trim();
  state_->Write(ToFileText("\n\n\n" + std::string(92, '/') + "\n" + std::string(38, '/') + "START" +
                           std::string(49, '/') + "\n" + std::string(92, '/') + "\nStarting logging. " + Stamp()));
  return true;
}

void LogFile::Close() {
  platform::MutexLock lock(mutex_);
  if (state_->fd >= 0) {
    state_->Write(ToFileText("\nEnd logging. \n" + std::string(38, '/') + "FINISH" + std::string(48, '/') + Stamp()));
    ::close(state_->fd);
    state_->fd = -1;
  }
  state_->halfSize = 0;
  state_->writeFailed = false;  // a failure belongs to the run of the file that failed
}

bool LogFile::IsOpen() const {
  platform::MutexLock lock(mutex_);
  return state_->fd >= 0;
}

bool LogFile::WriteFailed() const {
  platform::MutexLock lock(mutex_);
  return state_->writeFailed;
}

void LogFile::LogInfo(std::string_view text) {
  platform::MutexLock lock(mutex_);
  state_->Write(ToFileText("\n" + std::string(text) + "\t" + Stamp()));
}

void LogFile::LogWarning(std::string_view text) {
  platform::MutexLock lock(mutex_);
  state_->Write(ToFileText("\n\nWarning: " + std::string(text) + "\t" + Stamp()));
}

void LogFile::LogError(std::string_view text) {
  platform::MutexLock lock(mutex_);
  state_->Write(ToFileText("\n\n!!!Error: " + std::string(text) + "\t" + Stamp()));
}

std::uint32_t LogFile::ReportError(std::uint32_t code, LastError& lastError, std::string_view text) {
  lastError.Set(std::string(text), code);
  LogError(std::string(text) + FormatCode(code));
  if (WriteFailed()) lastError.Set(std::string(text) + " (the log file could not be written)", code);
  return code;
}

std::uint32_t LogFile::ReportWarning(std::uint32_t code, LastError& lastError, std::string_view text) {
  lastError.Set(std::string(text), code);
  LogWarning(std::string(text) + FormatCode(code));
  if (WriteFailed()) lastError.Set(std::string(text) + " (the log file could not be written)", code);
  return code;
}

}  // namespace camera
