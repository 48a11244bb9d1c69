/*
 * Builds the program's file paths by appending names to one folder prefix that ends in "/".
 */
#include "core/program_paths.h"

#include <system_error>

#include "core/config.h"
#include "core/program_folder.h"

namespace lum {

ProgramPaths::ProgramPaths(const std::filesystem::path& folder) : folder_(FolderWithSlash(folder)) {}

std::string ProgramPaths::ConfigFilePath() const { return folder_ + kConfigFileName; }

const std::string& ProgramPaths::LogFilePath(const std::string& logFileName) {
  if (!logFile_) logFile_ = folder_ + logFileName;
  return *logFile_;
}

const std::string& ProgramPaths::ProfilesFolder() {
  if (!profilesFolder_) {
    // The path is remembered before the folder is made, so a failed creation is not tried again on
    // later requests.
    profilesFolder_ = folder_ + "Profiles/";
    std::error_code ignored;
    std::filesystem::create_directories(*profilesFolder_, ignored);
  }
  return *profilesFolder_;
}

std::string ProgramPaths::DeviceReportPath() const { return folder_ + "info.txt"; }

}  // namespace lum
