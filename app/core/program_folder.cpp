/*
 * Picks the folder the program keeps its files in and gets it ready. CurrentFolderSources gathers
 * the environment and the executable's place into plain values, and ChooseProgramFolder applies
 * the order of preference to them. The other functions work on a given folder: creating it, trying
 * a real file in it, clearing what interrupted saves left, and turning it into a prefix for paths.
 * Nothing is kept between calls, and file system errors come back as results instead of
 * exceptions.
 */
#include "core/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/replace_file.h"

namespace lum {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;  // relative XDG values are ignored
  return fs::path(value);
}

bool WritableFolder(const fs::path& folder) {
  std::error_code error;
  // Making a file in a folder needs search permission as well as write permission, hence both
  // flags.
  return !folder.empty() && fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // A path that cannot be made absolute is used as given. The normalizing works on the text alone:
  // "." and ".." go, symbolic links are not resolved.
  return (error ? path : absolute).lexically_normal();
}

}  // namespace

FolderSources CurrentFolderSources(std::optional<fs::path> homeOption) {
  FolderSources sources;
  sources.homeOption = std::move(homeOption);
  if (const char* home = std::getenv("LUM_HOME"); home != nullptr && *home != '\0') {
    sources.homeEnvironment = fs::path(home);
  }
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // When the link cannot be read the folder stays empty, which counts as neither installed nor
  // writable, so the choice falls through to the data folder.
  if (!error) sources.executableFolder = executable.parent_path();
  sources.installed = InstalledLayout(sources.executableFolder);
  if (auto data = AbsoluteVariable("XDG_DATA_HOME")) {
    sources.dataHome = *data;
  } else if (auto home = AbsoluteVariable("HOME")) {
    sources.dataHome = *home / ".local" / "share";
  } else {
    sources.dataHome = fs::temp_directory_path(error);
  }
  return sources;
}

bool InstalledLayout(const fs::path& executableFolder) {
  // For /usr/bin the folder looked for is /usr/lib/lum.
  if (executableFolder.empty() || executableFolder.filename() != "bin") return false;
  std::error_code error;
  return fs::is_directory(executableFolder.parent_path() / "lib" / "lum", error);
}

fs::path ChooseProgramFolder(const FolderSources& sources) {
  if (sources.homeOption && !sources.homeOption->empty()) return Absolute(*sources.homeOption);
  if (sources.homeEnvironment && !sources.homeEnvironment->empty()) return Absolute(*sources.homeEnvironment);
  if (!sources.installed && WritableFolder(sources.executableFolder)) return Absolute(sources.executableFolder);
  return Absolute(sources.dataHome / "lum");
}

bool PrepareProgramFolder(const fs::path& folder, std::string* error) {
  std::error_code code;
  fs::create_directories(folder, code);
  // The folder's state decides, not the result of create_directories, so one that already existed
  // is accepted too.
  if (fs::is_directory(folder, code)) return true;
  if (error != nullptr) *error = folder.string() + ": " + (code ? code.message() : "not a folder");
  return false;
}

bool FolderWritable(const fs::path& folder, std::string* error) {
  // mkstemp writes the random characters into this string, so afterwards it holds the real name
  // that unlink needs.
  std::string probe = (folder / ".lum-write-test-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    if (error != nullptr) *error = std::generic_category().message(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
  constexpr std::string_view kOldDefinitionsTemporary = "props.xml.";
  constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX
  // Exactly six letters or digits: "props.xml.a1B2c3" matches, "props.xml.old" is kept.
  const auto isRandomPart = [](std::string_view part) {
    return part.size() == kRandomPart &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  };
  int removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const auto target = platform::TemporaryTarget(name);
    const bool ours = (target && (*target == "config.ini" || *target == "props.xml")) ||
                      (name.rfind(kOldDefinitionsTemporary, 0) == 0 &&
                       isRandomPart(std::string_view(name).substr(kOldDefinitionsTemporary.size())));
    std::error_code typeError;
    // symlink_status does not follow links, so a symbolic link with a matching name is left alone.
    if (ours && it->symlink_status(typeError).type() == std::filesystem::file_type::regular &&
        ::unlink(it->path().c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

std::string FolderWithSlash(const fs::path& folder) {
  std::string text = folder.string();
  // The root stays "/" and does not become "//".
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace lum
