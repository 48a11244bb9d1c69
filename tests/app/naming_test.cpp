// Picture names: the name scheme, the counter and the next free name, the date of the run, the folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <set>

#include "app_fixture.h"
#include "core/file_naming.h"

namespace lum::test {
namespace {

// Noon UTC falls on 7 May in each time zone from UTC-12 to just short of UTC+12, so the expected
// dates hold whether the clock is read as UTC or as local time.
constexpr std::time_t kMay7th2024Noon = 1715083200;  // 2024-05-07 12:00 UTC

// Builds a page state from five flags. One flag drives both date boxes in opposite directions, so
// exactly one of dateInFile and dateInFolder is checked, and a case cannot ask for both or
// neither.
SavePageState Scheme(bool dateInFile, bool separate, bool day, bool month, bool year) {
  SavePageState state = OpeningSaveState("/home/u/Pictures");
  state.useSaveDialog = kUnchecked;
  state.dateInFile = dateInFile ? kChecked : kUnchecked;
  state.dateInFolder = dateInFile ? kUnchecked : kChecked;
  state.separate = separate ? kChecked : kUnchecked;
  state.day = day ? kChecked : kUnchecked;
  state.month = month ? kChecked : kUnchecked;
  state.year = year ? kChecked : kUnchecked;
  return state;
}

// Day, month and year are joined as 07_05_2024 in a file name or a single folder, but nest as
// 2024/05/07 when separate is set. Unchecked parts drop out with their separator, and with none
// checked no date folder appears.
TEST(Naming, TheNameSchemeTable) {
  struct Case {
    bool inFile, separate, day, month, year;
    const char* first;
  } cases[] = {
      {true, false, true, true, true, "/home/u/Pictures/Img07_05_2024#0.jpg"},
      {true, false, false, true, true, "/home/u/Pictures/Img05_2024#0.jpg"},
      {true, false, false, false, true, "/home/u/Pictures/Img2024#0.jpg"},
      {true, false, true, false, false, "/home/u/Pictures/Img07#0.jpg"},
      {false, false, true, true, true, "/home/u/Pictures/07_05_2024/Img#0.jpg"},
      {false, true, true, true, true, "/home/u/Pictures/2024/05/07/Img#0.jpg"},
      {false, true, true, true, false, "/home/u/Pictures/05/07/Img#0.jpg"},
      {false, false, false, true, false, "/home/u/Pictures/05/Img#0.jpg"},
      {true, false, false, false, false, "/home/u/Pictures/Img#0.jpg"},
      {false, true, false, false, false, "/home/u/Pictures/Img#0.jpg"},
  };
  for (const Case& c : cases) {
    SavePageState state = Scheme(c.inFile, c.separate, c.day, c.month, c.year);
    FileNamer namer([] { return kMay7th2024Noon; }, [](const std::string&) { return false; });
    namer.Compose(state);
    // Only the name base comes from the namer. The suffix is added here to let the table show
    // whole names, so the counter and the extension are not tested by these rows.
    EXPECT_EQ(namer.NameBase() + "#0.jpg", c.first);
  }
  // A folder with a trailing "/" gets no second one; BMP names end in .bmp.
  SavePageState state = Scheme(true, false, false, false, false);
  state.folder = "/media/card/";
  state.format = kFormatBmp;
  FileNamer namer([] { return kMay7th2024Noon; }, [](const std::string&) { return false; });
  namer.Compose(state);
  // The preview carries no "#" and number, unlike the names that NextFreeFileName hands out.
  EXPECT_EQ(namer.Preview(state), "/media/card/Img.bmp");
}

TEST(Naming, TheCounterSkipsTakenNamesGrowsAndStartsAgainAfterComposing) {
  TempFolder folder;
  std::set<std::string> taken = {folder.path().string() + "/Img#0.jpg", folder.path().string() + "/Img#1.jpg"};
  SavePageState state = Scheme(true, false, false, false, false);
  state.folder = folder.path().string();
  // The set is captured by reference, so clearing it later changes what this namer finds taken.
  FileNamer namer([] { return kMay7th2024Noon; }, [&](const std::string& name) { return taken.count(name) > 0; });
  namer.Compose(state);
  EXPECT_EQ(namer.NextFreeFileName(state).name, folder.path().string() + "/Img#2.jpg");
  // Numbers 0 and 1 are taken and 2 is handed out, which leaves the counter on the next number to
  // try.
  EXPECT_EQ(namer.Counter(), 3);
  EXPECT_FALSE(state.restartNumbering);
  taken.clear();  // a deleted picture's number is not used again in the run
  std::string name;
  // Eight calls use up the numbers 3 to 10 although no file is ever created, and the number grows
  // to two digits without padding.
  for (int i = 3; i <= 10; ++i) name = namer.NextFreeFileName(state).name;
  EXPECT_EQ(name, folder.path().string() + "/Img#10.jpg");
  namer.Compose(state);
  EXPECT_EQ(namer.NextFreeFileName(state).name, folder.path().string() + "/Img#0.jpg");
}

// A folder full of pictures costs one read of it, not a look at each name, and gives the same name: the
// first free number from the counter on (a gap is filled), whatever else lies there.
TEST(Naming, AFullFolderIsReadOnceAndTheFirstFreeNumberStillWins) {
  TempFolder folder;
  for (int i = 0; i < 300; ++i) {
    if (i != 250) folder.Write("Img#" + std::to_string(i) + ".jpg", "x");
  }
  for (const char* other : {"Img#007.jpg", "Img#250.bmp", "Img#-1.jpg", "Img#250.jpg.part", "Other#250.jpg"}) {
    folder.Write(other, "x");
  }
  SavePageState state = Scheme(true, false, false, false, false);
  state.folder = folder.path().string();
  int looks = 0;
  FileNamer namer([] { return kMay7th2024Noon; }, [&](const std::string& name) {
    ++looks;
    return NameExists(name);
  });
  namer.Compose(state);
  EXPECT_EQ(namer.NextFreeFileName(state).name, folder.path().string() + "/Img#250.jpg");
  EXPECT_LT(looks, 10);
  EXPECT_EQ(namer.NextFreeFileName(state).name, folder.path().string() + "/Img#300.jpg");
}

// The counter padded to a width and the date year first; the defaults give the names of the table above.
TEST(Naming, PaddedCountersAndTheDateYearFirst) {
  constexpr DateOrder kDmy = DateOrder::kDayFirst;
  constexpr DateOrder kYmd = DateOrder::kYearFirst;
  // clang-format off
  struct Case {
    int width;
    DateOrder order;
    bool inFile, separate, day, month, year;
    std::set<std::string> taken;  // in the folder
    const char* name;
  } cases[] = {
      {4, kDmy, true, false, true, true, true, {}, "Img07_05_2024#0000.jpg"},
      {4, kYmd, true, false, true, true, true, {}, "Img2024_05_07#0000.jpg"},
      {0, kYmd, true, false, false, true, true, {}, "Img2024_05#0.jpg"},
      {2, kYmd, true, false, true, false, true, {}, "Img2024_07#00.jpg"},
      {0, kYmd, false, false, true, true, true, {}, "2024_05_07/Img#0.jpg"},
      {3, kYmd, false, true, true, true, true, {}, "2024/05/07/Img#000.jpg"},  // a folder a part: as before
      {0, kYmd, false, true, true, true, false, {}, "05/07/Img#0.jpg"},
      {4, kDmy, true, false, false, false, false, {"Img#0000.jpg", "Img#0001.jpg"}, "Img#0002.jpg"},
      // Names of another width are other pictures: nothing of theirs is overwritten, none is a gap.
      {4, kDmy, true, false, false, false, false, {"Img#0.jpg", "Img#1.jpg"}, "Img#0000.jpg"},
      {0, kDmy, true, false, false, false, false, {"Img#0000.jpg", "Img#00.jpg"}, "Img#0.jpg"},
      {1, kDmy, true, false, false, false, false, {"Img#0.jpg"}, "Img#1.jpg"},  // one digit: no padding
  };
  // clang-format on
  for (const Case& c : cases) {
    SavePageState state = Scheme(c.inFile, c.separate, c.day, c.month, c.year);
    state.naming = {c.width, c.order};
    FileNamer namer([] { return kMay7th2024Noon; },
                    [&](const std::string& name) { return c.taken.count(name.substr(state.folder.size() + 1)) > 0; });
    namer.Compose(state);
    EXPECT_EQ(namer.NextFreeFileNamePreview(state), state.folder + "/" + c.name) << c.name;
  }

  // Past the width the counter takes the digits it needs.
  SavePageState state = Scheme(true, false, false, false, false);
  state.naming.counterWidth = 4;
  const std::size_t fourDigits = std::string("/home/u/Pictures/Img#0000.jpg").size();
  FileNamer namer([] { return kMay7th2024Noon; },
                  [&](const std::string& name) { return name.size() == fourDigits; });
  namer.Compose(state);
  EXPECT_EQ(namer.NextFreeFileName(state).name, "/home/u/Pictures/Img#10000.jpg");
  EXPECT_EQ(namer.Counter(), 10001);
}

// The folder read of a full folder takes only the counters written with the width in use.
TEST(Naming, TakenCountersAreThoseOfTheCountersWidth) {
  TempFolder folder;
  for (const char* name : {"Img#0.jpg", "Img#7.jpg", "Img#0007.jpg", "Img#00007.jpg", "Img#12.jpg", "Img#0012.jpg",
                           "Img#10000.jpg", "Img#010000.jpg", "Img#0005.bmp", "Img#-001.jpg", "Img#+001.jpg"}) {
    folder.Write(name, "x");
  }
  const std::string base = folder.path().string() + "/Img";
  EXPECT_EQ(TakenCounters(base, ".jpg"), (std::set<std::int32_t>{0, 7, 12, 10000}));
  EXPECT_EQ(TakenCounters(base, ".jpg", 4), (std::set<std::int32_t>{7, 12, 10000}));
  EXPECT_EQ(TakenCounters(base, ".jpg", 5), (std::set<std::int32_t>{7, 10000}));
}

// The page's preview of the next name is the name the next shot takes, found without making its folder or
// moving the counter.
TEST(Naming, ThePreviewOfTheNextNameIsTheNameTheShotTakesAndMakesNothing) {
  TempFolder folder;
  SavePageState state = Scheme(false, true, true, true, true);
  state.folder = folder.path().string();
  state.naming.counterWidth = 3;
  FileNamer namer([] { return kMay7th2024Noon; });
  namer.Compose(state);
  const std::string preview = namer.NextFreeFileNamePreview(state);
  EXPECT_EQ(preview, folder.path().string() + "/2024/05/07/Img#000.jpg");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "2024"));
  EXPECT_EQ(namer.NextFreeFileNamePreview(state), preview);
  EXPECT_EQ(namer.NextFreeFileName(state).name, preview);
  std::filesystem::create_directory(folder.path() / "2024/05/07/Img#001.jpg");  // a folder takes a name too
  EXPECT_EQ(namer.NextFreeFileNamePreview(state), folder.path().string() + "/2024/05/07/Img#002.jpg");
  EXPECT_EQ(namer.Counter(), 1);
}

TEST(Naming, TheDateOfTheRunStaysAfterMidnight) {
  std::time_t now = kMay7th2024Noon;
  FileNamer namer([&] { return now; }, [](const std::string&) { return false; });
  SavePageState state = Scheme(true, false, true, true, true);
  namer.Compose(state);
  // A whole day is added, so the clock shows another date in any time zone and a second reading of
  // it would show in the name.
  now += 24 * 3600;
  namer.Compose(state);
  EXPECT_EQ(namer.NameBase(), "/home/u/Pictures/Img07_05_2024");
}

TEST(Naming, FoldersAreCreatedOrTheReasonGiven) {
  TempFolder folder;
  SavePageState state = Scheme(false, true, true, true, true);
  state.folder = folder.path().string();
  // Without a second argument the namer uses its own existence check, so this test works on the
  // real disk.
  FileNamer namer([] { return kMay7th2024Noon; });
  namer.Compose(state);
  const FreeName made = namer.NextFreeFileName(state);
  ASSERT_TRUE(made) << made.error.message();
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "2024/05/07"));
  // The folder comes back with a closing "/", ready for a file name to be appended.
  EXPECT_EQ(made.folder, folder.path().string() + "/2024/05/07/");

  folder.Write("file.txt", "x");
  // A regular file stands where a parent folder is needed, so the date folders below it cannot be
  // created.
  state.folder = (folder.path() / "file.txt").string();
  namer.Compose(state);
  const FreeName refused = namer.NextFreeFileName(state);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error, std::errc::not_a_directory);
  EXPECT_EQ(refused.folder, state.folder + "/2024/05/07/");
}

TEST(Naming, ExistenceCountsEveryEntryAndNamesBeyondTheSystemLimitsAreNotThere) {
  TempFolder folder;
  folder.Write("a.jpg", "x");
  // The link's target does not exist. A check that follows links would call the name free, so the
  // entry itself has to be looked at.
  ASSERT_EQ(::symlink("/no/such/target", (folder.path() / "link.jpg").c_str()), 0);
  EXPECT_TRUE(NameExists((folder.path() / "a.jpg").string()));
  EXPECT_TRUE(NameExists((folder.path() / "link.jpg").string()));  // never written through
  EXPECT_FALSE(NameExists((folder.path() / "b.jpg").string()));
  EXPECT_FALSE(NameExists("/" + std::string(NAME_MAX + 1, 'x')));
  EXPECT_FALSE(NameExists(std::string(PATH_MAX, '/')));
  // PATH_MAX counts the terminating null, so PATH_MAX - 1 characters is the longest path that
  // fits. Repeated slashes all mean the root folder, which exists.
  EXPECT_TRUE(NameExists(std::string(PATH_MAX - 1, '/')));
}

}  // namespace
}  // namespace lum::test
