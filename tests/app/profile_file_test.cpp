// The profile file byte for byte: fixtures built from the file's tables (header, times, the save page and
// main window records, the camera block, the end mark, all through newline translation), the header's
// errors, cut and hostile files, and the rules that place a stored main window.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/profile/main_window_record.h"
#include "core/profile/newline_translation.h"
#include "core/profile/profile_file.h"
#include "core/profile/profile_names.h"
#include "core/profile/window_placement.h"

namespace lum::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const std::string& text) {
  Bytes bytes;
  std::string digits;
  for (const char c : text) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// The file as stored: after the translation every archive byte 0A is the pair 0D 0A.
// clang-format off
const Bytes kHeader = Hex(
    "16 00 00 00"                                                        // signature length 22
    "73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 65"  // "serialization::archive"
    "04"                                                                 // archive version
    "04 04 04 08"                                                        // int, long, float, double
    "01 00 00 00");                                                      // byte order mark
// Created Tuesday 7 May 2024 14:26:09 (minute 26 is the byte 1A), modified Tuesday 31 December 2024 10:05:00
// (hour 10 is the byte 0A): day, day of week, hour, milliseconds, minute, month, second, year.
const Bytes kTimes = Hex(
    "07 00 02 00 0E 00 00 00 1A 00 05 00 09 00 E8 07"
    "1F 00 02 00 0D 0A 00 00 00 05 00 0C 00 00 00 E8 07");
const ProfileTimes kTimeValues{LocalTime(2024, 5, 7, 14, 26, 9), LocalTime(2024, 12, 31, 10, 5, 0)};

const Bytes kSavePageMembers = Hex(
    "00 00"                       // class preamble: not tracked, version 0
    "03 00 00 00 2F 00 70 00 2F 00"  // folder "/p/"
    "01"                          // restart numbering
    "0D 0A 00 00 00"              // frames 10
    "01 00 00 00 02 00 00 00 03 00 00 00");  // hours 1, minutes 2, seconds 3
const Bytes kSavePageControls = Hex(
    "01"                                               // page window present
    "06 00 00 00 21 04 3D 04 38 04 3C 04 3E 04 3A 04"  // prefix "Снимок"
    "01 00 00 00 31 00"                                // hours "1"
    "02 00 00 00 31 00 30 00"                          // frames "10"
    "01 00 00 00 33 00"                                // seconds "3"
    "01 00 00 00 32 00"                                // minutes "2"
    "0D 0A 00 00 00 42 00 4D 00 50 00 28 00 2A 00 2E 00 62 00 6D 00 70 00 29 00"  // "BMP(*.bmp)"
    "01 00 00 00 01 00 00 00 00 00 00 00"   // год, месяц, день
    "00 00 00 00 01 00 00 00 00 00 00 00"   // save dialog, разделить, Автоматическая съёмка
    "00 00 00 00 01 00 00 00"               // файла, каталога
    "00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00");  // shut down, exit, open folder, do nothing
const Bytes kMainWindow = Hex(
    "00 00"                                     // class preamble
    "01 64 00 00 00 32 00 00 00 84 03 00 00 8A 02 00 00");  // present; 100, 50, 900, 650
// clang-format on
const Bytes kCameraBlock = Hex("08 00 00 00 13 D0 02 00 00 00 04 00");  // white balance 4
const Bytes kEndMark = Hex("00 00 00 00");

SavePageState FixtureSavePage() {
  SavePageState state;
  state.folder = "/p/";
  state.restartNumbering = true;
  state.frames = 10;
  state.hours = 1;
  state.minutes = 2;
  state.seconds = 3;
  state.prefix = "Снимок";
  state.hoursText = "1";
  state.framesText = "10";
  state.secondsText = "3";
  state.minutesText = "2";
  state.format = "BMP(*.bmp)";
  state.year = 1;
  state.month = 1;
  state.day = 0;
  state.useSaveDialog = 0;
  state.separate = 1;
  state.autoShoot = 0;
  state.dateInFile = 0;
  state.dateInFolder = 1;
  state.shutDown = 0;
  state.exitProgram = 1;
  state.openFolder = 1;
  state.doNothing = 0;
  return state;
}

const Bytes kCameraState = Hex("13 D0 02 00 00 00 04 00");
const WindowRect kWindow{100, 50, 900, 650};

TEST(ProfileFile, IsWrittenByteForByteAsTheTablesSay) {
  // clang-format off
  struct Case {
    const char* what;
    ProfileContent content;
    Bytes expected;
  } cases[] = {
      {"everything", {FixtureSavePage(), true, kWindow, kCameraState},
       Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, kCameraBlock, kEndMark})},
      {"no camera, no main window, no page window", {FixtureSavePage(), false, std::nullopt, std::nullopt},
       Join({kHeader, kTimes, kSavePageMembers, Hex("00"), Hex("00 00 00"), kEndMark})},
      {"a camera without bound properties", {FixtureSavePage(), true, kWindow, Bytes{}},
       Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, Hex("00 00 00 00"), kEndMark})},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeProfile(kTimeValues, c.content), c.expected) << c.what;
  }
}

TEST(ProfileFile, AFileOfTheTablesIsReadBackWithEveryValue) {
  const Bytes file = Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, kCameraBlock, kEndMark});
  const DecodedProfile decoded = DecodeProfile(file, SavePageState{}, true, true);
  EXPECT_EQ(decoded.error, "");
  ASSERT_TRUE(decoded.times);
  // The byte 1A of minute 26 is a byte like any other; the pair 0D 0A of hour 10 is the byte 0A.
  EXPECT_EQ(*decoded.times, kTimeValues);
  EXPECT_TRUE(decoded.savePageComplete);
  EXPECT_EQ(decoded.savePage, FixtureSavePage());
  EXPECT_EQ(decoded.savePage.frames, 10);  // stored as 0D 0A 00 00 00
  EXPECT_EQ(decoded.mainWindow, kWindow);
  EXPECT_EQ(decoded.cameraState, kCameraState);

  // Without a current camera nothing after the two records is read.
  const DecodedProfile noCamera = DecodeProfile(file, SavePageState{}, true, false);
  EXPECT_EQ(noCamera.error, "");
  EXPECT_FALSE(noCamera.cameraState);
  EXPECT_EQ(noCamera.mainWindow, kWindow);

  // A camera block of length 0 hands nothing to the camera.
  const Bytes empty = Join({kHeader, kTimes, kSavePageMembers, Hex("00"), Hex("00 00 00"), kEndMark});
  const DecodedProfile emptyBlock = DecodeProfile(empty, SavePageState{}, true, true);
  EXPECT_EQ(emptyBlock.error, "");
  EXPECT_FALSE(emptyBlock.cameraState);
  EXPECT_FALSE(emptyBlock.mainWindow);
}

// The naming options are the user's, no part of a profile: a profile is written as before whatever they are
// (so a reader of the layout reads it as it read every other), and a file written before they existed
// loads all its values and leaves the page's options as they were.
TEST(ProfileFile, TheNamingOptionsStayOutOfTheFileAndAnOldFileKeepsThem) {
  const Bytes old = Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, kCameraBlock, kEndMark});
  SavePageState page = FixtureSavePage();
  page.naming = {4, DateOrder::kYearFirst};
  EXPECT_EQ(EncodeProfile(kTimeValues, {page, true, kWindow, kCameraState}), old);

  SavePageState current = OpeningSaveState("/elsewhere/");
  current.naming = page.naming;
  const DecodedProfile decoded = DecodeProfile(old, current, true, true);
  EXPECT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.savePage, page);
}

TEST(ProfileFile, ControlValuesAreReadButKeptOutWhenThePageHasNoWindow) {
  const Bytes file = Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, kEndMark});
  SavePageState current;
  current.prefix = "Img";
  const DecodedProfile decoded = DecodeProfile(file, current, false, false);
  EXPECT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.savePage.folder, "/p/");
  EXPECT_EQ(decoded.savePage.frames, 10);
  EXPECT_EQ(decoded.savePage.prefix, "Img");
  EXPECT_EQ(decoded.savePage.format, "JPG(*.jpg)");
  EXPECT_EQ(decoded.mainWindow, kWindow);  // the record after it is found where it belongs
}

TEST(ProfileFile, TheControlsTextsSetTheirNumbersAndTheStoredFormatSelectsItsEntry) {
  SavePageState stored = FixtureSavePage();
  stored.framesText = "7";  // typed into the frames edit after the member was 10
  stored.format = "bmp";    // the start of an entry, in other letters
  const Bytes file = EncodeProfile(kTimeValues, {stored, true, std::nullopt, std::nullopt});
  const DecodedProfile decoded = DecodeProfile(file, SavePageState{}, true, false);
  EXPECT_EQ(decoded.savePage.frames, 7);
  EXPECT_EQ(decoded.savePage.format, "BMP(*.bmp)");
  stored.format = "GIF";  // no entry begins so: the selection stays
  const DecodedProfile other = DecodeProfile(EncodeProfile(kTimeValues, {stored, true, std::nullopt, std::nullopt}),
                                             SavePageState{}, true, false);
  EXPECT_EQ(other.savePage.format, "JPG(*.jpg)");
}

TEST(ProfileFile, AFileCutInsideTheSavePageRecordKeepsWhatWasRead) {
  const Bytes whole = Join({kHeader, kTimes, kSavePageMembers, kSavePageControls, kMainWindow, kEndMark});
  // Cut inside "hours": the folder, restart numbering and frames were read, nothing after them.
  const std::size_t cut = kHeader.size() + kTimes.size() + 2 + 10 + 1 + 5 + 2;
  SavePageState current;
  current.restartNumbering = false;
  const DecodedProfile decoded = DecodeProfile(Bytes(whole.begin(), whole.begin() + cut), current, true, true);
  EXPECT_EQ(decoded.error, "stream error");
  EXPECT_TRUE(decoded.times);
  EXPECT_EQ(decoded.savePageValues, 3);
  EXPECT_FALSE(decoded.savePageComplete);
  EXPECT_EQ(decoded.savePage.folder, "/p/");
  EXPECT_TRUE(decoded.savePage.restartNumbering);
  EXPECT_EQ(decoded.savePage.frames, 10);
  EXPECT_EQ(decoded.savePage.hours, 0);
  EXPECT_FALSE(decoded.mainWindow);

  // Every cut of the file ends in a stream error or reads it all, and never reads past what it has.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const DecodedProfile part = DecodeProfile(Bytes(whole.begin(), whole.begin() + length), {}, true, true);
    EXPECT_EQ(part.error, "stream error") << length;
  }
}

TEST(ProfileFile, EachHeaderErrorHasTheArchivesText) {
  auto withHeader = [](const std::string& header) { return Join({Hex(header), kTimes, kSavePageMembers, kEndMark}); };
  // clang-format off
  struct Case {
    const char* what;
    Bytes file;
    std::string error;
  } cases[] = {
      {"signature length", withHeader("15 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 04 04 04 04 08 01 00 00 00"),
       "invalid signature"},
      {"signature text", withHeader("16 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 45 04 04 04 04 08 01 00 00 00"),
       "invalid signature"},
      {"version 5", withHeader("16 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 65 05 04 04 04 08 01 00 00 00"),
       "unsupported version"},
      {"long of 8 bytes", withHeader("16 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 65 04 04 08 04 08 01 00 00 00"),
       "incompatible native format"},
      {"byte order", withHeader("16 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 65 04 04 04 04 08 00 00 00 01"),
       "incompatible native format"},
      {"empty file", Bytes{}, "stream error"},
      {"cut in the signature", Hex("16 00 00 00 73 65 72"), "stream error"},
      {"huge signature length", Hex("FF FF FF FF 73 65 72"), "invalid signature"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeProfileTimes(c.file, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    const DecodedProfile decoded = DecodeProfile(c.file, {}, true, true);
    EXPECT_EQ(decoded.error, c.error) << c.what;
    EXPECT_FALSE(decoded.times) << c.what;
    EXPECT_EQ(decoded.savePageValues, 0) << c.what;
  }
  // An older archive version keeps the layout and is read.
  const Bytes older = withHeader(
      "16 00 00 00 73 65 72 69 61 6C 69 7A 61 74 69 6F 6E 3A 3A 61 72 63 68 69 76 65 03 04 04 04 08 01 00 00 00");
  EXPECT_EQ(DecodeProfileTimes(older), kTimeValues);
}

TEST(ProfileFile, CountsBeyondTheFileEndTheLoadWithoutAnAllocation) {
  const Bytes hugeFolder = Join({kHeader, kTimes, Hex("00 00 FF FF FF 7F 2F 00")});
  EXPECT_EQ(DecodeProfile(hugeFolder, {}, true, true).error, "stream error");
  const Bytes hugeCamera =
      Join({kHeader, kTimes, kSavePageMembers, Hex("00"), Hex("00 00 00"), Hex("FF FF FF FF 01 02")});
  const DecodedProfile decoded = DecodeProfile(hugeCamera, {}, true, true);
  EXPECT_EQ(decoded.error, "stream error");
  EXPECT_TRUE(decoded.savePageComplete);
  EXPECT_FALSE(decoded.cameraState);
  // A class version above 0 is one this program does not know.
  const Bytes newerClass = Join({kHeader, kTimes, Hex("00 01"), kSavePageMembers});
  EXPECT_EQ(DecodeProfile(newerClass, {}, true, true).error, "unsupported class version");
}

TEST(ProfileFile, TimesBeforeTheYear1900ReadAsTimeZero) {
  const Bytes file = Join({kHeader, Hex("01 00 00 00 00 00 00 00 00 00 01 00 00 00 6B 07"), kTimes});
  EXPECT_EQ(DecodeProfileTimes(file)->created, 0);
}

TEST(NewlineTranslation, EveryLineFeedIsStoredAsAPairAndReadBack) {
  const Bytes archive = Hex("0A 0D 0D 0A 1A 0A 0A 0D");
  const Bytes file = ToFileBytes(archive);
  EXPECT_EQ(file, Hex("0D 0A 0D 0D 0D 0A 1A 0D 0A 0D 0A 0D"));
  EXPECT_EQ(FromFileBytes(file), archive);
  EXPECT_EQ(FromFileBytes(Hex("0D 0D 0A 0D")), Hex("0D 0A 0D"));  // a lone 0D stays
}

TEST(ProfileNames, NamesComeFromFileNamesAndOnlyPlainNamesAreAccepted) {
  EXPECT_EQ(ProfileName("/x/Profiles/Studio.lmp"), "Studio");
  EXPECT_EQ(ProfileName("/x/Profiles/a.b.lmp"), "a.b");
  EXPECT_EQ(ProfileName("/x/Profiles/Авто.lmp"), "Авто");
  // clang-format off
  struct Case {
    std::string name;
    bool safe;
    bool valid;
  } cases[] = {
      {"Studio", true, true},     {"Студия 2", true, true}, {"a.b", true, true},  {"", false, false},
      {".", false, false},        {"..", false, false},     {"a/b", false, false}, {"../x", false, false},
      {std::string("a\0b", 3), false, false},               {"a:b", true, false},  {"a\\b", true, false},
      {"a*b?", true, true},  // the file system decides
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeProfileName(c.name), c.safe) << c.name;
    EXPECT_EQ(IsValidProfileName(c.name), c.valid) << c.name;
  }
}

TEST(MainWindowPlace, SmallRectanglesAreIgnoredAndOthersKeptWithinReach) {
  EXPECT_FALSE(RestorableMainWindowRect({0, 0, 300, 600}));
  EXPECT_FALSE(RestorableMainWindowRect({0, 0, 320, 600}));
  EXPECT_FALSE(RestorableMainWindowRect({0, 0, 800, 340}));
  EXPECT_TRUE(RestorableMainWindowRect({10, 10, 331, 351}));  // 321 x 341
  EXPECT_FALSE(RestorableMainWindowRect({INT32_MAX, 0, INT32_MIN, 600}));

  const std::vector<WindowRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  struct Case {
    const char* what;
    WindowRect stored;
    WindowRect placed;
  } cases[] = {
      {"on the first screen", {100, 100, 900, 700}, {100, 100, 900, 700}},
      {"across both screens", {1500, 100, 2300, 700}, {1500, 100, 2300, 700}},
      {"mostly off screen, title bar in reach", {1800, 500, 2600, 1100}, {1800, 500, 2600, 1100}},
      {"right of every screen", {5000, 200, 5800, 800}, {2400, 200, 3200, 800}},
      {"above the screens", {100, -500, 900, 100}, {100, 0, 900, 600}},
      {"a third screen that is gone", {-2000, 100, -1200, 700}, {0, 100, 800, 700}},
      {"larger than the screen it lands on", {4000, 0, 6000, 1500}, {1920, 0, 3200, 1024}},
      {"title bar below the screens", {100, 1070, 900, 1670}, {100, 480, 900, 1080}},
      {"20000 x 20000 from the corner", {0, 0, 20000, 20000}, {0, 0, 1920, 1080}},
      {"the largest size, title bar on the second screen", {2000, 10, INT32_MAX, INT32_MAX}, {2000, 10, 3280, 1034}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepOnScreens(c.stored, screens), c.placed) << c.what;
  EXPECT_EQ(KeepOnScreens({5000, 5000, 5800, 5600}, {}), (WindowRect{5000, 5000, 5800, 5600}));
}

}  // namespace
}  // namespace lum::test
