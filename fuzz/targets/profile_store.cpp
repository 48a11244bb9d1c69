// A profile file of any bytes through the program's profile store: written into a fresh profiles folder,
// listed and loaded into the program's state (the save page as the page applies a load, the main window
// as placed on a screen, the current camera's state blob), saved back through the store and loaded again,
// twice. From the second round on, saving and loading change nothing; the store leaves no file but the
// profile, none outside its folder, and no value grows beyond what the file held.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/file_naming.h"
#include "core/memory_settings_store.h"
#include "core/profile/profile_file.h"
#include "core/profile/profile_parts.h"
#include "core/profile/window_placement.h"
#include "core/profile_store.h"
#include "core/save_page_state.h"
#include "core/services.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Check(bool holds) {
  if (!holds) std::abort();
}

// Loading and saving profiles asks nothing of the desktop.
class NoDesktop final : public lum::Services {
 public:
  void MessageBox(const std::string&) override { Check(false); }
  void AboutBox() override { Check(false); }
  void Quit(int) override { Check(false); }
  std::unique_ptr<lum::Timer> MakeTimer(std::function<void()>) override {
    Check(false);
    return nullptr;
  }
  bool AskYesNo(const std::string&) override {
    Check(false);
    return false;
  }
  std::optional<lum::SaveAsChoice> SaveAsDialog(const std::string&) override {
    Check(false);
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
    Check(false);
    return std::nullopt;
  }
  bool OpenFolder(const std::string&) override {
    Check(false);
    return false;
  }
  bool OpenFile(const std::string&) override {
    Check(false);
    return false;
  }
  bool PowerOff() override {
    Check(false);
    return false;
  }
  std::unique_ptr<lum::SleepInhibitor> InhibitSleep(const std::string&) override {
    Check(false);
    return nullptr;
  }
  lum::SettingsStore& UserSettings() override { return settings_; }

 private:
  lum::MemorySettingsStore settings_;
};

// The save page and the main window as the program keeps them, without widgets: a load is applied as the
// page applies it (its rules, then the name base composed), and the window is kept on the one screen.
class HeadlessWindows final : public lum::ProfileWindows {
 public:
  std::optional<lum::SavePageState> SavePage() const override { return page; }
  void ApplySavePage(const lum::SavePageState& state, bool complete) override {
    page = state;
    if (complete) lum::RefreshLoadedState(page);
    namer.Compose(page);
    lum::SavePageState shooting = page;
    (void)lum::FillSeriesParameters(shooting, namer.Preview(page));
  }
  std::string DefaultSaveFolder() const override { return "/home/user/Pictures/"; }
  std::optional<lum::WindowRect> MainWindowRect() const override { return window; }
  void PlaceMainWindow(const lum::WindowRect& rect) override {
    constexpr lum::WindowRect kScreens[] = {{0, 0, 1920, 1080}};
    window = lum::KeepOnScreens(rect, kScreens);
  }

  lum::SavePageState page = lum::OpeningSaveState("/photos/");
  lum::WindowRect window{10, 20, 810, 620};
  // A fixed day and no file system: composing names touches nothing.
  lum::FileNamer namer{[] { return std::time_t{1700000000}; }, [](const std::string&) { return false; }};
};

// The current camera: it takes the stored blob and gives it back when asked.
class BlobCamera final : public lum::ProfileCamera {
 public:
  bool Current() const override { return true; }
  std::optional<Bytes> SaveState() override { return blob; }
  void LoadState(std::span<const std::uint8_t> state) override { blob.emplace(state.begin(), state.end()); }

  std::optional<Bytes> blob;
};

struct Snapshot {
  lum::SavePageState page;
  lum::WindowRect window;
  std::optional<Bytes> blob;
  std::time_t created = 0;
  bool operator==(const Snapshot&) const = default;
};

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The folder of one run, removed with everything in it when the run ends.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "lum-fuzz-profile-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr);
    root_ = pattern;
  }
  ~RunFolder() {
    std::error_code error;
    fs::remove_all(root_, error);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

constexpr const char* kName = "Fuzzed";

void RoundTrip(std::span<const std::uint8_t> file) {
  const RunFolder run;
  const fs::path profiles = run.Root() / "Profiles";
  fs::create_directory(profiles);
  const fs::path path = profiles / (std::string(kName) + ".lmp");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  NoDesktop desktop;
  HeadlessWindows windows;
  BlobCamera camera;
  lum::ProfileStore store(desktop);
  store.SetUp(profiles.string() + "/", "lmp", "Auto");
  store.Attach(&windows, &camera);
  store.SetLog([](const std::string&) {});
  Check(store.Rescan() && store.Find(kName) != nullptr);

  const auto snapshot = [&] {
    return Snapshot{windows.page, windows.window, camera.blob, store.Find(kName)->created};
  };
  // Every value the file gave stays within the file's size (a folder may be the default one instead).
  (void)store.LoadProfile(kName);
  const std::size_t bound = file.size() + windows.DefaultSaveFolder().size() + 64;
  for (const std::string* text : {&windows.page.folder, &windows.page.prefix, &windows.page.format,
                                  &windows.page.framesText, &windows.page.hoursText, &windows.page.minutesText,
                                  &windows.page.secondsText}) {
    Check(text->size() <= bound);
  }
  Check(!camera.blob || camera.blob->size() <= file.size());

  // What the store wrote it reads whole; from then on a save and a load keep every value.
  std::optional<Snapshot> previous;
  for (int round = 0; round < 2; ++round) {
    Check(store.SaveProfile(kName) && store.LoadProfile(kName));
    const Snapshot now = snapshot();
    if (previous) Check(now == *previous);
    previous = now;
  }
  Check(Entries(profiles) == std::vector<std::string>{path.filename().string()});
  Check(Entries(run.Root()) == std::vector<std::string>{"Profiles"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RoundTrip(std::span(data, size));
  return 0;
}
