// config.ini, written by WriteConfig as LUM writes it at exit and read by ReadConfig as at start.

#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/program_paths.h"
#include "faults/rewritten_file.h"
#include "platform/replace_file.h"

namespace lum::faults {
namespace {

// The text is spelled out by hand instead of being taken from WriteConfig, so a change in the
// written format shows up as a mismatch.
struct ConfigVersion {
  AppConfig config;
  std::string text;  // the file WriteConfig makes of it
};

// Every key differs between versions, and the lengths differ, so a cut or a mix of two is neither.
std::vector<ConfigVersion> ConfigVersions() {
  return {
      {{1048576, 65536, "main.log", "lmp", "Авто", {}},
       "[Korvel Lumetra]\nTransfer buffer size=1048576\nLog file half size=65536\nLog file name=main.log\n"
       "Profiles extension=lmp\nAuto save name=Авто\n"},
      {{4096, 131072, "журнал съёмки за весь долгий день.log", "profile", "Автоматический профиль съёмки", {}},
       "[Korvel Lumetra]\nTransfer buffer size=4096\nLog file half size=131072\n"
       "Log file name=журнал съёмки за весь долгий день.log\nProfiles extension=profile\n"
       "Auto save name=Автоматический профиль съёмки\n"},
      {{7, 9, "l.log", "p", "A", {}},
       "[Korvel Lumetra]\nTransfer buffer size=7\nLog file half size=9\nLog file name=l.log\n"
       "Profiles extension=p\nAuto save name=A\n"},
  };
}

class RewrittenConfig final : public RewrittenFile {
 public:
  explicit RewrittenConfig(const std::filesystem::path& programFolder)
      : path_(ProgramPaths(programFolder).ConfigFilePath()), versions_(ConfigVersions()) {}

  std::filesystem::path Path() const override { return path_; }
  std::size_t Versions() const override { return versions_.size(); }
  // An index past the last version throws from at() before the file is touched; false comes only
  // from WriteConfig itself.
  bool Write(std::size_t index) override { return WriteConfig(path_, versions_.at(index).config); }

  std::optional<std::size_t> HeldVersion(std::string& why) override {
    const auto bytes = ReadWholeFile(path_, kMaxConfigFileBytes);
    if (!bytes) {
      why = "config.ini cannot be read";
      return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    // Reads the file a second time, so the text and the loaded config belong together only if no
    // writer is running. The caller has to wait for the killed process to end first.
    const AppConfig loaded = ReadConfig(path_);
    for (std::size_t index = 0; index < versions_.size(); ++index) {
      // Both halves are needed: the text shows that the file is whole to the byte, and the config
      // shows that the program reads the same settings back from it.
      if (loaded == versions_[index].config && text == versions_[index].text) return index;
    }
    why = "config.ini holds none of the versions:\n" + text;
    return std::nullopt;
  }

  bool IsTemporary(std::string_view name) const override {
    // Compares the target's name, so a temporary file belonging to another file in the same folder
    // is not counted.
    return platform::TemporaryTarget(name) == path_.filename().string();
  }

 private:
  std::filesystem::path path_;
  std::vector<ConfigVersion> versions_;
};

}  // namespace

// RewrittenConfig is local to this file, so other files can create one only through this function.
std::unique_ptr<RewrittenFile> MakeRewrittenConfig(const std::filesystem::path& programFolder) {
  return std::make_unique<RewrittenConfig>(programFolder);
}

}  // namespace lum::faults
