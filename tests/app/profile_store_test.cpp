// The profile store over fakes of the windows and the camera: listing, saving and loading, the times,
// names that would leave the folder, deleting, a save killed between write and rename, and loads of
// files made elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app_fixture.h"
#include "core/profile/newline_translation.h"
#include "core/profile/profile_file.h"
#include "core/profile/profile_names.h"
#include "core/profile/profile_parts.h"
#include "core/profile_store.h"
#include "platform/reference_controls.h"
#include "platform/replace_file.h"
#include "platform/window.h"

namespace lum::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Stands in for the save page and the main window. An applied state replaces the page, so a test
// can compare it directly after a load, while placements are only recorded and leave the window
// rectangle as it was.
class FakeWindows : public ProfileWindows {
 public:
  std::optional<SavePageState> SavePage() const override { return page; }
  void ApplySavePage(const SavePageState& state, bool complete) override {
    page = state;
    applied.push_back(complete);
  }
  std::string DefaultSaveFolder() const override { return "/home/user/Pictures/"; }
  std::optional<WindowRect> MainWindowRect() const override { return window; }
  void PlaceMainWindow(const WindowRect& rect) override { placed.push_back(rect); }

  std::optional<SavePageState> page = OpeningSaveState("/photos/");
  std::vector<bool> applied;  // `complete` of each application
  // At 800 x 600 this is well above the smallest size that is restored, so a load places it unless
  // a test sets a smaller one.
  std::optional<WindowRect> window = WindowRect{10, 20, 810, 620};
  std::vector<WindowRect> placed;
};

// Plays a camera whose presence is a switch. With current off it has no state to save, whatever
// the state field holds.
class FakeCamera : public ProfileCamera {
 public:
  bool Current() const override { return current; }
  std::optional<Bytes> SaveState() override { return current ? state : std::nullopt; }
  // The bytes are copied out of the span, so they can be compared after the load has ended.
  void LoadState(std::span<const std::uint8_t> blob) override { loaded.emplace_back(blob.begin(), blob.end()); }

  bool current = true;
  std::optional<Bytes> state = Bytes{0x13, 0xD0, 2, 0, 0, 0, 4, 0};
  std::vector<Bytes> loaded;
};

class ProfileStoreTest : public ::testing::Test {
 protected:
  ProfileStoreTest() : store_(services_) {
    // The closing "/" matters: the tests form paths as folder_ + name.
    folder_ = (temp_.path() / "Profiles").string() + "/";
    fs::create_directories(folder_);
    Prepare(store_);
  }
  // Brings a store to the point a program start would: folder and names first, then the windows,
  // the camera and the log, and the scan last. It takes the store as a parameter so that a second
  // one can be started on the same folder with the same fakes and log.
  void Prepare(ProfileStore& store) {
    store.SetUp(folder_, "lmp", "Авто");
    store.Attach(&windows_, &camera_);
    store.SetLog([this](const std::string& line) { log_.push_back(line); });
    store.Rescan();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Profile& profile : store_.Profiles()) names.push_back(ProfileName(profile.path));
    return names;
  }
  // A file that cannot be opened reads as no bytes.
  Bytes Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Puts a file in the folder without going through the store, so the list does not know it until
  // the next Rescan. The temporary stream closes at the end of the statement, so the bytes are
  // written when this returns.
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(folder_ + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Shows every entry on disk, temporary files included, where Names shows only what the store
  // lists. It sorts because a directory iterator gives no fixed order.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder temp_;
  std::string folder_;
  RecordingServices services_;
  FakeWindows windows_;
  FakeCamera camera_;
  std::vector<std::string> log_;
  // Declared last and so destroyed first, while the services, the fakes and the log it was given
  // still exist.
  ProfileStore store_;
};

TEST_F(ProfileStoreTest, ASavedProfileRestoresThePageTheWindowAndTheCamera) {
  windows_.page->prefix = "Studio";
  windows_.page->format = "BMP(*.bmp)";
  ASSERT_TRUE(store_.SaveProfile("Studio"));
  EXPECT_TRUE(fs::exists(folder_ + "Studio.lmp"));
  EXPECT_EQ(Names(), std::vector<std::string>{"Studio"});

  // The page and the window are changed before the load, so the values checked below can only have
  // come from the file.
  windows_.page = OpeningSaveState("/elsewhere/");
  windows_.window = WindowRect{0, 0, 400, 400};
  ASSERT_TRUE(store_.LoadProfile("Studio"));
  EXPECT_EQ(windows_.applied, std::vector<bool>{true});
  EXPECT_EQ(windows_.page->prefix, "Studio");
  EXPECT_EQ(windows_.page->folder, "/photos/");
  EXPECT_EQ(windows_.page->format, "BMP(*.bmp)");
  EXPECT_EQ(windows_.placed, (std::vector<WindowRect>{{10, 20, 810, 620}}));
  EXPECT_EQ(camera_.loaded, std::vector<Bytes>{*camera_.state});
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(store_.LoadProfile("Missing"));
}

TEST_F(ProfileStoreTest, TheCameraBlockGoesOnlyWhereACameraIsCurrent) {
  // Saved without a camera, loaded with one: the length 0 leaves the camera alone.
  camera_.current = false;
  ASSERT_TRUE(store_.SaveProfile("without"));
  camera_.current = true;
  ASSERT_TRUE(store_.LoadProfile("without"));
  EXPECT_TRUE(camera_.loaded.empty());
  // Saved with a camera, loaded without one: only the two windows' states.
  ASSERT_TRUE(store_.SaveProfile("with"));
  camera_.current = false;
  // The load of "without" has already placed the window once, so the record is emptied to count
  // this load alone.
  windows_.placed.clear();
  ASSERT_TRUE(store_.LoadProfile("with"));
  EXPECT_TRUE(camera_.loaded.empty());
  EXPECT_EQ(windows_.placed.size(), 1u);
  // A main window of 320 pixels or less is not placed.
  windows_.window = WindowRect{0, 0, 320, 600};
  ASSERT_TRUE(store_.SaveProfile("small"));
  windows_.placed.clear();
  ASSERT_TRUE(store_.LoadProfile("small"));
  EXPECT_TRUE(windows_.placed.empty());
}

// The file is read in pieces: a camera state far larger than one piece comes back whole.
TEST_F(ProfileStoreTest, ACameraStateLargerThanAReadPieceComesBackWhole) {
  Bytes state(100 * 1024);
  // Since 7 is odd, each run of 256 bytes holds every byte value once. Index 38 gives 266, stored
  // as 0A, so the newline translation has to lengthen and restore the data across the pieces too.
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<std::uint8_t>(i * 7);
  camera_.state = state;
  ASSERT_TRUE(store_.SaveProfile("large"));
  ASSERT_TRUE(store_.LoadProfile("large"));
  EXPECT_EQ(camera_.loaded, std::vector<Bytes>{state});
}

TEST_F(ProfileStoreTest, TheListHoldsTheProfileFilesByNameWhateverTheirContents) {
  Write("Studio.lmp", EncodeProfile({1000, 2000}, {}));
  Write("a.b.lmp", EncodeProfile({1000, 2000}, {}));
  // Three bytes do not even fill the four-byte signature length, so no times can be read from this
  // file.
  Write("broken.lmp", Bytes{1, 2, 3});
  Write("notes.txt", Bytes{});
  Write("Studio.lmp.bak", Bytes{});
  fs::create_directory(folder_ + "folder.lmp");
  // Taken before the scan as the lower bound for the creation time that an unreadable file gets in
  // place of its own.
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(store_.Rescan());
  // The order is by byte value, so the capital S comes before the small letters. The text file,
  // the .bak file and the folder named like a profile are left out.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Studio", "a.b", "broken"}));
  const Profile* broken = store_.Find("broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_GE(broken->created, before);  // the time of the rescan
  EXPECT_EQ(broken->modified, 0);
  EXPECT_EQ(store_.Find("Studio")->created, 1000);
  EXPECT_EQ(store_.Find("studio"), nullptr);  // names match exactly

  // The list box gets the names in list order.
  auto list = std::make_shared<platform::ReferenceListBox>();
  const HWND handle = platform::RegisterWindow(list);
  ASSERT_TRUE(store_.FillList(handle));
  std::vector<std::u16string> items;
  for (const auto& item : list->Items()) items.push_back(item.text);
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Studio", u"a.b", u"broken"}));
  platform::UnregisterWindow(handle);
}

TEST_F(ProfileStoreTest, SavingKeepsTheCreationTimeAndSetsTheTimeOfTheSave) {
  Write("Studio.lmp", EncodeProfile({1000, 2000}, {}));
  // The scan in the fixture ran before this file was written, so the list must be read again to
  // know it.
  ASSERT_TRUE(store_.Rescan());
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(store_.SaveProfile("Studio"));
  const auto times = DecodeProfileTimes(Read(folder_ + "Studio.lmp"));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->created, 1000);
  EXPECT_GE(times->modified, before);
  EXPECT_LE(times->modified, std::time(nullptr));

  // Another name in other letters is another file.
  ASSERT_TRUE(store_.SaveProfile("studio"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Studio", "studio"}));
  EXPECT_TRUE(fs::exists(folder_ + "studio.lmp"));

  std::string created, modified;
  ASSERT_TRUE(store_.ShowDates("Studio", created, modified));
  // The expected text is built with the local time zone too, so the test passes anywhere. In UTC,
  // 1000 seconds give "01.01.1970 00:16".
  EXPECT_EQ(created, [] {
    const std::time_t t = 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return std::string(text);
  }());
  // This time was set by the save and is not known exactly, so only its form is checked.
  EXPECT_TRUE(std::regex_match(modified, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)"))) << modified;
  EXPECT_FALSE(store_.ShowDates("Missing", created, modified));
}

TEST_F(ProfileStoreTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // The path ends in "/", so the first parent_path only drops the slash and the second reaches the
  // folder above Profiles, where "../escape" would land.
  const fs::path outside = fs::path(folder_).parent_path().parent_path();
  // The explicit length 3 keeps the null inside the last name. Without it the string would end
  // there and be "a", which is a valid name.
  for (const std::string& name : std::vector<std::string>{"../escape", "a/b", ".", "..", "", std::string("a\0b", 3)}) {
    EXPECT_FALSE(store_.SaveProfile(name)) << name;
    EXPECT_FALSE(store_.LoadProfile(name)) << name;
    EXPECT_FALSE(store_.DeleteProfile(name)) << name;
  }
  EXPECT_FALSE(fs::exists(outside / "escape.lmp"));
  EXPECT_TRUE(FilesInFolder().empty());

  // An extension from config.ini cannot lead out either.
  ProfileStore other(services_);
  // Joined to the name "a", this extension would resolve to a file x one level above the profile
  // folder.
  other.SetUp(folder_, "lmp/../../x", "Авто");
  EXPECT_FALSE(other.SaveProfile("a"));
  EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(ProfileStoreTest, TheAutomaticProfileCannotBeDeletedOthersCan) {
  ASSERT_TRUE(store_.SaveProfile("Авто"));
  ASSERT_TRUE(store_.SaveProfile("Studio"));
  EXPECT_FALSE(store_.DeleteProfile("Авто"));
  EXPECT_EQ(services_.messages, std::vector<std::string>{"Невозможно удалить профиль Авто"});
  EXPECT_TRUE(store_.DeleteProfile("Studio"));
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Авто.lmp"});
  EXPECT_FALSE(store_.DeleteProfile("Studio"));
  // A plain filesystem remove would delete an empty folder as well, so the store has to tell
  // folders from files.
  fs::create_directory(folder_ + "folder.lmp");
  EXPECT_FALSE(store_.DeleteProfile("folder"));  // a folder is no profile to delete
  EXPECT_TRUE(fs::exists(folder_ + "folder.lmp"));
}

TEST_F(ProfileStoreTest, ASaveKilledBetweenWriteAndRenameLeavesTheOldProfileLoadable) {
  windows_.page->prefix = "old";
  ASSERT_TRUE(store_.SaveProfile("Авто"));
  const Bytes old = Read(folder_ + "Авто.lmp");
  const std::time_t modified = store_.Find("Авто")->modified;

  // The process dies after the temporary file is written and flushed, before the rename.
  store_.SetFileReplacer([](const std::string& path, std::span<const std::uint8_t> bytes) {
    platform::WriteTemporaryBeside(path, bytes);
    return false;
  });
  windows_.page->prefix = "new";
  EXPECT_FALSE(store_.SaveProfile("Авто"));
  EXPECT_EQ(Read(folder_ + "Авто.lmp"), old);
  // A failed save must not touch the list either: the entry keeps the time of the last save that
  // succeeded.
  EXPECT_EQ(store_.Find("Авто")->modified, modified);
  EXPECT_EQ(FilesInFolder().size(), 2u);  // the profile and the temporary file beside it

  // The next start lists only the profile, removes the leftover and loads the old state.
  ProfileStore next(services_);
  Prepare(next);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Авто.lmp"});
  // A third value, neither "old" nor "new", shows that the load really set the prefix.
  windows_.page->prefix = "changed";
  ASSERT_TRUE(next.LoadProfile("Авто"));
  EXPECT_EQ(windows_.page->prefix, "old");
}

TEST_F(ProfileStoreTest, AProfileCutInsideTheSavePageAppliesWhatWasReadAndSaysWhy) {
  ASSERT_TRUE(store_.SaveProfile("Studio"));
  // The record sizes count archive bytes, so the newline pairs are undone before the cut and put
  // back after it. Cutting the stored bytes could miss the place, as each 0A takes two there.
  Bytes archive = FromFileBytes(Read(folder_ + "Studio.lmp"));
  // The sum is 94 bytes: 35 and 32, then 2, then 4 for the length and 16 for eight two-byte
  // characters, then 1 and 4. The next value, hours, is missing entirely.
  archive.resize(35 + 32 + 2 + 4 + 2 * 8 + 1 + 4);  // header, times, preamble, folder "/photos/", flag, frames
  Write("Studio.lmp", ToFileBytes(archive));
  windows_.page = OpeningSaveState("/elsewhere/");
  // Frames and the flag get values other than the saved ones, so the checks can tell a value that
  // was read from one that was left alone.
  windows_.page->frames = 9;
  windows_.page->restartNumbering = false;
  windows_.placed.clear();
  EXPECT_FALSE(store_.LoadProfile("Studio"));
  // The page is still applied once, with complete false, although LoadProfile as a whole reports
  // failure.
  EXPECT_EQ(windows_.applied, std::vector<bool>{false});
  EXPECT_EQ(windows_.page->folder, "/photos/");
  EXPECT_TRUE(windows_.page->restartNumbering);
  EXPECT_EQ(windows_.page->frames, 1);
  EXPECT_TRUE(windows_.placed.empty());
  EXPECT_TRUE(camera_.loaded.empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("stream error"), std::string::npos) << log_[0];
  // The failure goes to the log only, and no message is shown.
  EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ProfileStoreTest, ASaveFolderOfAnotherSystemBecomesTheDefaultFolder) {
  windows_.page->folder = "C:\\Photos\\";
  ASSERT_TRUE(store_.SaveProfile("windows"));
  windows_.page->folder = "/now/";
  // The load still succeeds. The foreign folder is replaced by the default one, not by "/now/",
  // which the page held before.
  ASSERT_TRUE(store_.LoadProfile("windows"));
  EXPECT_EQ(windows_.page->folder, "/home/user/Pictures/");
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("C:\\Photos\\"), std::string::npos) << log_[0];
}

// A prefix that names other folders: the current one stays, said in the log; any other start of a name,
// dots included, is taken.
TEST_F(ProfileStoreTest, APrefixThatLeavesTheSaveFolderKeepsTheCurrentOne) {
  const struct {
    const char* stored;
    const char* loaded;
  } cases[] = {{"../../../home/user/.config/Img", "Now"}, {"sub/Img", "Now"}, {"..Img", "..Img"}};
  // The first two prefixes contain a "/" and are refused. "..Img" has none, so its dots are just
  // part of a file name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The log is shared by all cases, so it is emptied to count the lines of one load.
    log_.clear();
    windows_.page->prefix = c.stored;
    ASSERT_TRUE(store_.SaveProfile("shared"));
    windows_.page->prefix = "Now";
    ASSERT_TRUE(store_.LoadProfile("shared"));
    EXPECT_EQ(windows_.page->prefix, c.loaded);
    // A refused prefix logs one line and an accepted one none. The conversion to std::string makes
    // this compare the text, since two char pointers would compare by address.
    EXPECT_EQ(log_.size(), std::string(c.loaded) == "Now" ? 1u : 0u);
  }
}

}  // namespace
}  // namespace lum::test
