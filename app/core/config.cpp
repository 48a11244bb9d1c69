/*
 * Moves the settings between an INI section and AppConfig. Reading leaves a zero size at 0 but
 * swaps a name that fails the plain-name check for its default and records why. Writing puts
 * concrete sizes in place of zeros, in the file only. After a first run without a file, the struct
 * therefore still holds 0 while the saved file holds real sizes.
 */
#include "core/config.h"

#include <string>
#include <system_error>

#include "core/profile/profile_names.h"
#include "platform/ini_file.h"

namespace lum {

namespace {

// Reading and writing share these keys; a changed spelling would orphan the values in existing
// files.
constexpr const char* kTransferBufferSize = "Transfer buffer size";
constexpr const char* kLogHalfSize = "Log file half size";
constexpr const char* kLogFileName = "Log file name";
constexpr const char* kProfilesExtension = "Profiles extension";
constexpr const char* kAutoSaveName = "Auto save name";

// The values that a 0 in the file stands for; the replacement happens only when the file is written.
constexpr int kDefaultTransferBufferSize = 0x100000;
constexpr int kDefaultLogHalfSize = 0x10000;

// Strings are read into a buffer of 255 characters, as the configuration always was.
constexpr std::size_t kStringBuffer = 255;

constexpr const char* kDefaultLogFileName = "main.log";
constexpr const char* kDefaultProfilesExtension = "lmp";
constexpr const char* kDefaultAutoSaveName = "Авто";

// Puts `fallback` in place of a value that does not give a plain file name (`fileName` of the value).
void KeepPlain(std::string& value, std::string_view fileName, const char* key, const char* fallback,
               std::vector<std::string>& refused) {
  if (IsPlainFileName(fileName)) return;
  // Built before the assignment below, because the message quotes the refused value.
  refused.push_back(std::string("config.ini: \"") + key + "\" is \"" + value +
                    "\", which is not a plain file name inside its folder; \"" + fallback + "\" is used instead");
  value = fallback;
}

}  // namespace

AppConfig ReadConfig(const std::filesystem::path& file) { return ReadConfig(platform::IniFile::Load(file)); }

AppConfig ReadConfig(const platform::IniFile& ini) {
  AppConfig config;
  config.transferBufferSize = platform::ReadProfileInt(ini, kConfigSection, kTransferBufferSize, 0);
  config.logHalfSize = platform::ReadProfileInt(ini, kConfigSection, kLogHalfSize, 0);
  config.logFileName =
      platform::ReadProfileString(ini, kConfigSection, kLogFileName, kDefaultLogFileName, kStringBuffer);
  config.profileExtension =
      platform::ReadProfileString(ini, kConfigSection, kProfilesExtension, kDefaultProfilesExtension, kStringBuffer);
  config.autoProfileName =
      platform::ReadProfileString(ini, kConfigSection, kAutoSaveName, kDefaultAutoSaveName, kStringBuffer);
  KeepPlain(config.logFileName, config.logFileName, kLogFileName, kDefaultLogFileName, config.refused);
  // An extension is no file name by itself, so it is checked as the end of one: "lmp" is tested as
  // "profile.lmp".
  KeepPlain(config.profileExtension, "profile." + config.profileExtension, kProfilesExtension,
            kDefaultProfilesExtension, config.refused);
  KeepPlain(config.autoProfileName, config.autoProfileName, kAutoSaveName, kDefaultAutoSaveName, config.refused);
  return config;
}

bool ConfigFileTooLarge(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file sets the error code instead of throwing, and so counts as not too large. A file
  // of exactly 1048576 bytes still passes.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return !error && size > kMaxConfigFileBytes;
}

bool WriteConfig(const std::filesystem::path& file, const AppConfig& config) {
  // Loaded again rather than kept from the read at start, so that other keys edited in the
  // meantime survive the save.
  platform::IniFile ini = platform::IniFile::Load(file);
  // Only 0 is replaced; a negative size is written back as it stands.
  const int transfer = config.transferBufferSize == 0 ? kDefaultTransferBufferSize : config.transferBufferSize;
  const int halfSize = config.logHalfSize == 0 ? kDefaultLogHalfSize : config.logHalfSize;
  ini.Set(kConfigSection, kTransferBufferSize, std::to_string(transfer));
  ini.Set(kConfigSection, kLogHalfSize, std::to_string(halfSize));
  ini.Set(kConfigSection, kLogFileName, config.logFileName);
  ini.Set(kConfigSection, kProfilesExtension, config.profileExtension);
  ini.Set(kConfigSection, kAutoSaveName, config.autoProfileName);
  return ini.Save(file);
}

}  // namespace lum
