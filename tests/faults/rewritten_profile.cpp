// The automatic profile, saved by the profile store as the camera shell saves it (SaveProfile under the
// configured automatic name) and loaded back by the store into the save page, the main window and the
// camera.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console_services.h"
#include "core/config.h"
#include "core/profile/profile_file.h"
#include "core/profile/profile_parts.h"
#include "core/profile_store.h"
#include "core/program_paths.h"
#include "faults/rewritten_file.h"
#include "platform/replace_file.h"

namespace lum::faults {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Far above any of the versions; a larger file is none of them.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

struct ProfileVersion {
  SavePageState page;
  WindowRect window;
  Bytes cameraState;
};

Bytes Pattern(std::size_t size, unsigned step) {
  Bytes bytes(size);
  // Every byte value, line feeds too: the file stores them through newline translation.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * step + 3);
  return bytes;
}

// The versions differ in texts, numbers, the window and the camera block's length.
std::vector<ProfileVersion> ProfileVersions() {
  SavePageState short_ = OpeningSaveState("/p/");
  short_.prefix = "I";
  SavePageState long_ = OpeningSaveState("/home/user/Снимки/долгая съёмка в горах на рассвете/");
  long_.prefix = "Горы_рассвет_";
  long_.frames = 250;
  long_.framesText = "250";
  long_.hours = 1;
  long_.hoursText = "1";
  long_.format = kFormatBmp;
  long_.year = long_.month = long_.day = kChecked;
  return {
      {OpeningSaveState("/home/user/Pictures/"), {10, 20, 810, 620}, Pattern(8, 1)},
      {long_, {-5, 0, 1915, 1080}, Pattern(3000, 7)},
      {short_, {100, 100, 740, 580}, Pattern(700, 13)},
  };
}

// The program's windows as the store sees them: what a save takes, and what a load gave.
class VersionWindows final : public ProfileWindows {
 public:
  std::optional<SavePageState> SavePage() const override { return page; }
  void ApplySavePage(const SavePageState& state, bool complete) override {
    if (complete) applied = state;
  }
  std::string DefaultSaveFolder() const override { return "/"; }
  std::optional<WindowRect> MainWindowRect() const override { return window; }
  void PlaceMainWindow(const WindowRect& rect) override { placed = rect; }

  SavePageState page;
  WindowRect window;
  std::optional<SavePageState> applied;  // the whole record of the last load
  std::optional<WindowRect> placed;
};

class VersionCamera final : public ProfileCamera {
 public:
  bool Current() const override { return true; }
  std::optional<Bytes> SaveState() override { return state; }
  void LoadState(std::span<const std::uint8_t> blob) override { loaded.emplace(blob.begin(), blob.end()); }

  Bytes state;
  std::optional<Bytes> loaded;
};

class RewrittenProfile final : public RewrittenFile {
 public:
  explicit RewrittenProfile(const std::filesystem::path& programFolder)
      : paths_(programFolder), store_(services_), versions_(ProfileVersions()) {
    // As the program starts: the extension and the automatic name from config.ini, then the folder's list.
    const AppConfig config = ReadConfig(paths_.ConfigFilePath());
    store_.SetUp(paths_.ProfilesFolder(), config.profileExtension, config.autoProfileName);
    store_.Attach(&windows_, &camera_);
    store_.Rescan();
  }

  std::filesystem::path Path() const override { return store_.PathFor(store_.AutoName()); }
  std::size_t Versions() const override { return versions_.size(); }

  bool Write(std::size_t index) override {
    const ProfileVersion& version = versions_.at(index);
    windows_.page = version.page;
    windows_.window = version.window;
    camera_.state = version.cameraState;
    return store_.SaveProfile(store_.AutoName());
  }

  std::optional<std::size_t> HeldVersion(std::string& why) override {
    const auto bytes = ReadWholeFile(Path(), kMaxProfileBytes);
    const auto times = bytes ? DecodeProfileTimes(*bytes, &why) : std::nullopt;
    if (!times) {
      why = "the profile cannot be read: " + why;
      return std::nullopt;
    }
    windows_.applied.reset();
    windows_.placed.reset();
    camera_.loaded.reset();
    if (!store_.Rescan() || !store_.LoadProfile(store_.AutoName())) {
      why = "the profile store does not load the profile";
      return std::nullopt;
    }
    for (std::size_t index = 0; index < versions_.size(); ++index) {
      const ProfileVersion& version = versions_[index];
      const ProfileContent content{version.page, true, version.window, version.cameraState};
      if (windows_.applied == version.page && windows_.placed == version.window &&
          camera_.loaded == version.cameraState && *bytes == EncodeProfile(*times, content)) {
        return index;
      }
    }
    why = "the profile loads as none of the versions (" + std::to_string(bytes->size()) + " bytes)";
    return std::nullopt;
  }

  bool IsTemporary(std::string_view name) const override {
    return platform::TemporaryTarget(name) == Path().filename().string();
  }

 private:
  ProgramPaths paths_;
  lumctl::ConsoleServices services_;
  VersionWindows windows_;
  VersionCamera camera_;
  ProfileStore store_;
  std::vector<ProfileVersion> versions_;
};

}  // namespace

std::unique_ptr<RewrittenFile> MakeRewrittenProfile(const std::filesystem::path& programFolder) {
  return std::make_unique<RewrittenProfile>(programFolder);
}

}  // namespace lum::faults
