/*
 * Parses INI text, queries and edits it, and compares the results with exact strings. Parse or
 * Load builds an IniFile, the ReadProfile functions and Get look values up, Set changes the lines
 * in memory, and Text or Save writes them out. Section and key names match without regard to
 * letter case, and text comes back trimmed, with line feeds as line ends.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include <filesystem>
#include <fstream>

namespace {

using platform::IniFile;

TEST(IniFile, ReadsStringsAndNumbersAsTheProfileFunctionsDo) {
  const auto file = IniFile::Parse(
      "[Korvel Lumetra]\r\n"
      "Transfer buffer size= 2048kb\r\n"
      "log file half size=-12\r\n"
      "Log file name = \"my log.txt\" \r\n"
      "Auto save name=Авто\r\n"
      "Empty=\r\n"
      "[Other]\r\nLog file name=other\r\n");
  // Number reading stops at the first character that does not fit, so "2048kb" gives 2048. The
  // default of 77 is used only when the key is absent: an empty or non-numeric value gives 0.
  const struct {
    const char* key;
    int expected;
  } numbers[] = {{"Transfer buffer size", 2048},
                 {"Log file half size", -12},
                 {"Auto save name", 0},
                 {"Empty", 0},
                 {"Missing", 77}};
  for (const auto& n : numbers)
    EXPECT_EQ(platform::ReadProfileInt(file, "korvel lumetra", n.key, 77), n.expected) << n.key;

  // The space after the closing quote is trimmed and the pair of quotes is removed.
  EXPECT_EQ(platform::ReadProfileString(file, "Korvel Lumetra", "Log file name", "main.log"), "my log.txt");
  EXPECT_EQ(platform::ReadProfileString(file, "Korvel Lumetra", "Auto save name", ""), "Авто");
  EXPECT_EQ(platform::ReadProfileString(file, "Korvel Lumetra", "Profiles extension", "lmp"), "lmp");
  EXPECT_EQ(platform::ReadProfileString(file, "Other", "Log file name", ""), "other");
}

TEST(IniFile, LongValuesArriveCutTo254Characters) {
  std::string value;
  // The value is 300 characters but 450 bytes. A limit of 254 bytes would end after 84 pairs, one
  // "a" and the first half of a "я".
  for (int i = 0; i < 300; ++i) value += i % 2 ? "я" : "a";  // two-byte letters must not be cut in half
  const auto file = IniFile::Parse("[S]\nk=" + value + "\n");
  const std::string read = platform::ReadProfileString(file, "S", "k", "");
  // Each pair takes three bytes, so the expected prefix is 381 bytes long.
  EXPECT_EQ(read, value.substr(0, 127 * 3));  // 254 characters: 127 "a" + 127 "я"

  // A number too large for an int is held at the maximum instead of wrapping.
  EXPECT_EQ(platform::ReadProfileInt(IniFile::Parse("[S]\nk=99999999999\n"), "S", "k", 0), INT32_MAX);
}

TEST(IniFile, SetKeepsOtherContentAndAppendsWhatIsMissing) {
  auto file = IniFile::Parse("; note\n[A]\nx=1\n\n[B]\ny=2\n");
  // The existing line keeps its own spelling of the key, x, and only its value changes.
  file.Set("a", "X", "10");
  // A new key goes right after the last key of its section, ahead of the blank line that separates
  // it from [B].
  file.Set("A", "z", "3");
  file.Set("C", "w", "4");
  EXPECT_EQ(file.Text(), "; note\n[A]\nx=10\nz=3\n\n[B]\ny=2\n[C]\nw=4\n");
}

TEST(IniFile, TextIsEveryLineTrimmedAndEditsKeepTheLinesAroundThem) {
  auto file = IniFile::Parse("  ; note \r\n[ A ] old\r\n  x = 1 \r\n\r\n\t\r\nk=before\ry=2");
  EXPECT_EQ(file.Text(), "; note\n[A]\nx=1\n\n\nk=before\ry=2\n");
  EXPECT_EQ(file.Get("a", "K"), "before\ry=2");  // a line ends at a line feed only

  file.Set("A", "X", "10");
  // The value is cut at its line feed; otherwise the rest would be read back as a section header
  // and a key of its own.
  file.Set("A", "added", "v\n[Other]\nk=injected");  // a value is one line
  file.Set("", "top", "t");                          // keys before any section have no section name
  EXPECT_EQ(file.Text(), "; note\n[A]\nx=10\n\n\nk=before\ry=2\nadded=v\n[]\ntop=t\n");
  EXPECT_EQ(file.Get("A", "added"), "v");
  EXPECT_EQ(file.Get("Other", "k"), std::nullopt);
  auto copy = file;
  copy.Set("A", "k", "a\rb");  // a carriage return inside a line is part of it, as read
  EXPECT_EQ(copy.Get("A", "k"), "a\rb");
  // Normalised text is a fixed point: parsing and writing it again changes nothing.
  EXPECT_EQ(IniFile::Parse(file.Text()).Text(), file.Text());

  EXPECT_EQ(IniFile::Parse("").Text(), "");
  EXPECT_EQ(IniFile::Parse("\n\n").Text(), "\n\n");
  auto empty = IniFile::Parse("");
  empty.Set("S", "k", "v");
  EXPECT_EQ(empty.Text(), "[S]\nk=v\n");
}

TEST(IniFile, SaveReplacesTheFileWholeOrNotAtAll) {
  const auto folder = std::filesystem::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "config.ini";
  auto file = IniFile::Load(path);  // missing: empty
  file.Set("Korvel Lumetra", "Log file name", "main.log");
  ASSERT_TRUE(file.Save(path));
  EXPECT_EQ(IniFile::Load(path).Get("Korvel Lumetra", "Log file name"), "main.log");
  // The folder may hold nothing but the target, so a successful save leaves no extra file beside
  // it.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) EXPECT_EQ(entry.path(), path);

  // A missing parent folder is reported as false and is not created.
  EXPECT_FALSE(file.Save(folder / "missing-folder" / "config.ini"));
  std::filesystem::remove_all(folder);
}

}  // namespace
