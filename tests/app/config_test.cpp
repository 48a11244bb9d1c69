// config.ini: reading with the configuration's rules and the write-back of the exit routine.

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "core/config.h"

namespace lum::test {
namespace {

// The file as the first run leaves it. Both sizes stand here with their written defaults, although
// the configuration in memory holds 0 for them.
constexpr const char* kFirstRunFile =
    "[Korvel Lumetra]\n"
    "Transfer buffer size=1048576\n"
    "Log file half size=65536\n"
    "Log file name=main.log\n"
    "Profiles extension=lmp\n"
    "Auto save name=Авто\n";

TEST(Config, MissingFileGivesTheDefaultsAndIsWrittenWithAllFiveKeysInTableOrder) {
  TempFolder folder;
  const auto file = folder.path() / "config.ini";
  const AppConfig config = ReadConfig(file);
  // The whole structure is compared, so a missing file must also leave the list of refused names
  // empty.
  EXPECT_EQ(config, (AppConfig{0, 0, "main.log", "lmp", "Авто"}));
  ASSERT_TRUE(WriteConfig(file, config));
  EXPECT_EQ(folder.Read("config.ini"), kFirstRunFile);
}

TEST(Config, ZeroIsReplacedOnlyWhenWrittenAndOtherValuesStayAsRead) {
  TempFolder folder;
  // The keys stand in another order than in the first-run file, two are missing, and a comment and
  // a foreign section come first. This shows what the write-back moves, adds or leaves alone.
  folder.Write("config.ini",
               "; kept\n[Other]\nx=1\n[Korvel Lumetra]\nLog file half size=0\nAuto save name=Мой\n"
               "Transfer buffer size=4096\n");
  const auto file = folder.path() / "config.ini";
  const AppConfig config = ReadConfig(file);
  EXPECT_EQ(config.logHalfSize, 0);  // the run uses 0
  EXPECT_EQ(config.transferBufferSize, 4096);
  ASSERT_TRUE(WriteConfig(file, config));
  // Keys already in the file keep their place; missing ones are appended; other sections stay.
  EXPECT_EQ(folder.Read("config.ini"),
            "; kept\n[Other]\nx=1\n[Korvel Lumetra]\nLog file half size=65536\nAuto save name=Мой\n"
            "Transfer buffer size=4096\nLog file name=main.log\nProfiles extension=lmp\n");
}

// Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0.
// Leading spaces and a sign are accepted. 99999999999 does not fit into an int and becomes the
// largest one, 2147483647, instead of wrapping round.
TEST(Config, IntegersAreTheDecimalNumberAtTheStartOfTheValue) {
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{"12abc", 12}, {"abc", 0}, {"-5", -5}, {"  +7 ", 7}, {"", 0}, {"99999999999", 2147483647}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    folder.Write("config.ini", std::string("[Korvel Lumetra]\nTransfer buffer size=") + c.stored + "\n");
    EXPECT_EQ(ReadConfig(folder.path() / "config.ini").transferBufferSize, c.expected);
  }
}

TEST(Config, AStringOf300CharactersArrivesCutTo254AndIsWrittenBackCut) {
  TempFolder folder;
  std::string longName;
  // The mix tells a cut by characters from a cut by bytes. 254 characters are 127 pairs of three
  // bytes, 381 bytes in all, while 254 bytes would hold only 169 characters.
  for (int i = 0; i < 300; ++i) longName += (i % 2 == 0) ? "ж" : "z";  // two-byte and one-byte characters
  folder.Write("config.ini", "[Korvel Lumetra]\nLog file name=" + longName + "\n");
  const auto file = folder.path() / "config.ini";
  const AppConfig config = ReadConfig(file);
  std::string expected;
  for (int i = 0; i < 254; ++i) expected += (i % 2 == 0) ? "ж" : "z";
  EXPECT_EQ(config.logFileName, expected);
  ASSERT_TRUE(WriteConfig(file, config));
  // Reading the written file again shows that a name already cut is not shortened further.
  EXPECT_EQ(ReadConfig(file).logFileName, expected);
}

// Names of files LUM writes stay plain names in their folder: anything else is refused, said, and the
// default used; the write-back then keeps the default.
TEST(Config, NamesOfFilesThatLeaveTheirFolderAreRefusedForTheDefault) {
  struct Case {
    const char* key;
    const char* value;
    // A pointer to the member lets one loop check three different fields.
    std::string AppConfig::*field;
    const char* fallback;
  };
  const Case cases[] = {
      {"Log file name", "../victim.txt", &AppConfig::logFileName, "main.log"},
      {"Log file name", "/etc/passwd", &AppConfig::logFileName, "main.log"},
      {"Log file name", "..", &AppConfig::logFileName, "main.log"},
      {"Log file name", "logs/main.log", &AppConfig::logFileName, "main.log"},
      {"Profiles extension", "lmp/../../x", &AppConfig::profileExtension, "lmp"},
      {"Auto save name", "../../Авто", &AppConfig::autoProfileName, "Авто"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // A new folder for each case leaves a single key in the file, so exactly one refusal is
    // expected.
    TempFolder folder;
    folder.Write("config.ini", std::string("[Korvel Lumetra]\n") + c.key + "=" + c.value + "\n");
    const auto file = folder.path() / "config.ini";
    const AppConfig config = ReadConfig(file);
    EXPECT_EQ(config.*c.field, c.fallback);
    ASSERT_EQ(config.refused.size(), 1u);
    EXPECT_NE(config.refused[0].find(c.value), std::string::npos) << config.refused[0];
    ASSERT_TRUE(WriteConfig(file, config));
    // The write-back has put the default in the place of the refused value, so the next read has
    // nothing to refuse.
    EXPECT_TRUE(ReadConfig(file).refused.empty());
  }
  // Plain names of any script are kept.
  TempFolder folder;
  // Two dots inside a name are harmless, unlike the name ".." itself, so a search for two dots
  // anywhere would refuse too much.
  folder.Write("config.ini", "[Korvel Lumetra]\nLog file name=журнал..log\nProfiles extension=профиль\n");
  const AppConfig config = ReadConfig(folder.path() / "config.ini");
  EXPECT_EQ(config.logFileName, "журнал..log");
  EXPECT_EQ(config.profileExtension, "профиль");
  EXPECT_TRUE(config.refused.empty());
}

}  // namespace
}  // namespace lum::test
