#pragma once
// The paths derived from the program folder, each computed on its first request and kept for the run.

#include <filesystem>
#include <optional>
#include <string>

namespace lum {

class ProgramPaths {
 public:
  // `folder` is the chosen program folder.
  explicit ProgramPaths(const std::filesystem::path& folder);

  // The folder with a trailing "/".
  const std::string& ProgramFolder() const { return folder_; }
  std::string ConfigFilePath() const;
  // ProgramFolder + the log file name given at the first request; later names are ignored, so a change
  // of config.ini during the run has no effect.
  const std::string& LogFilePath(const std::string& logFileName);
  // ProgramFolder + "Profiles/"; the folder is created on the first request (a failure is not reported:
  // the profile store then finds no profiles).
  const std::string& ProfilesFolder();
  std::string DeviceReportPath() const;

 private:
  std::string folder_;
  std::optional<std::string> logFile_;
  std::optional<std::string> profilesFolder_;
};

}  // namespace lum
