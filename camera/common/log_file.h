#pragma once
// The library's one log file: 8-bit text in code page 1251 with CR LF line ends, trimmed only when opened.
//
// Texts are given in UTF-8 and written in code page 1251. Every entry is written under the log's lock, so
// entries from different threads never interleave. A write that fails never raises: the log stops writing
// for the rest of the run (the failure is kept, see WriteFailed).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "common/last_error.h"
#include "platform/mutex.h"

namespace camera {

class LogFile {
 public:
  static LogFile& Instance();

  // Opens (or creates) the log at `path` and writes the start banner; see the trimming rule in the .cpp.
  // A half size of 0 means 65535.
  bool Open(const std::filesystem::path& path, std::uint64_t halfSize);
  // Writes the finish banner and closes; does nothing when no file is open.
  void Close();
  bool IsOpen() const;

  void LogInfo(std::string_view text);
  void LogWarning(std::string_view text);
  void LogError(std::string_view text);

  // Store text and code in `lastError`, write the text with " Error code: 0x%x" appended as an error or a
  // warning entry, and return the code.
  std::uint32_t ReportError(std::uint32_t code, LastError& lastError, std::string_view text);
  std::uint32_t ReportWarning(std::uint32_t code, LastError& lastError, std::string_view text);

  // True once a write to the open log has failed; it then writes nothing more until Close.
  bool WriteFailed() const;

  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

 private:
  LogFile();
  struct State;
  mutable platform::Mutex mutex_;
  std::unique_ptr<State> state_ LUM_PT_GUARDED_BY(mutex_);  // the pointer is set once, by the constructor
};

// Shorthands used throughout the library.
inline void LogInfo(std::string_view text) { LogFile::Instance().LogInfo(text); }
inline void LogWarning(std::string_view text) { LogFile::Instance().LogWarning(text); }
inline void LogError(std::string_view text) { LogFile::Instance().LogError(text); }
inline std::uint32_t ReportError(std::uint32_t code, LastError& lastError, std::string_view text) {
  return LogFile::Instance().ReportError(code, lastError, text);
}
inline std::uint32_t ReportWarning(std::uint32_t code, LastError& lastError, std::string_view text) {
  return LogFile::Instance().ReportWarning(code, lastError, text);
}

}  // namespace camera
