#pragma once
// config.ini: five keys in the section "Korvel Lumetra", read at start and written back at exit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class IniFile;
}

namespace lum {

inline constexpr const char* kConfigSection = "Korvel Lumetra";
inline constexpr const char* kConfigFileName = "config.ini";
// config.ini holds five short keys; a file beyond this is not read, and not overwritten at exit.
inline constexpr std::uintmax_t kMaxConfigFileBytes = 1u << 20;

struct AppConfig {
  int transferBufferSize = 0;    // "Transfer buffer size": kept and written back, used by nothing else
  int logHalfSize = 0;           // "Log file half size": handed to the device list
  std::string logFileName;       // "Log file name", relative to the program folder
  std::string profileExtension;  // "Profiles extension", without the dot
  std::string autoProfileName;   // "Auto save name": the automatic profile
  // Why a value was refused and its default used instead, one line each, for the log.
  std::vector<std::string> refused;

  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// Reads the five keys in table order; a missing file or key gives its default (0, 0, "main.log", "lmp",
// "Авто"). Strings longer than 254 characters arrive cut to their first 254. The names of files LUM writes
// (the log, the profiles' extension, the automatic profile) must give plain file names inside their folder;
// another value is replaced by the default and said in `refused`.
AppConfig ReadConfig(const std::filesystem::path& file);
AppConfig ReadConfig(const platform::IniFile& ini);

// True when the file exists and is larger than kMaxConfigFileBytes.
bool ConfigFileTooLarge(const std::filesystem::path& file);

// Writes the five keys back in table order, keeping whatever else the file holds; a transfer buffer size
// of 0 is written as 1048576 and a log half size of 0 as 65536. The file and the section are created when
// missing. False when the file could not be written (the old one is then left as it was).
bool WriteConfig(const std::filesystem::path& file, const AppConfig& config);

}  // namespace lum
