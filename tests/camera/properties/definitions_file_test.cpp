// The definitions file: the layout written against hand-built documents, reading files of archive
// version 4 as they exist, loading with its log entries, and the shipped default file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "catalog/settings.h"
#include "definitions_fixtures.h"
#include "properties/catalog_definitions.h"
#include "properties/definitions_file.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

// Output is compared byte for byte, so a changed indent, attribute or id fails here. The way back
// is compared through Describe, because the maps hold pointers and equal content sits at different
// addresses.
TEST(DefinitionsFileTest, WritesTheDocumentLayoutAndReadsItBack) {
  struct Case {
    const char* what;
    DefinitionMap map;
    std::string document;  // UTF-8 here; the file holds code page 1251
  };
  // The three maps cover a class that appears again and is only referenced, a file in which the
  // list classes never appear, and a map with no entries.
  const Case cases[] = {{"two lists and a range", TwoListsAndARange(), kTwoListsAndARange},
                        {"ranges only", TwoRanges(), kTwoRanges},
                        {"empty", {}, kNoDefinitions}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    WriteDefinitionsTo(out, c.map);
    EXPECT_EQ(out.str(), platform::Utf8ToCp1251(c.document));
    EXPECT_EQ(Describe(Read(out.str())), Describe(c.map));
  }
}

// The items each carry a different form of data text. The prefix 0x is optional and the digits are
// hexadecimal either way, so 48 gives 72. Text that is no number gives 0, while empty text and the
// type without a known layout give a value with no bytes.
TEST(DefinitionsFileTest, ReadsVersion4FilesWithWindowsLineEndsAndEveryDataText) {
  const std::string document = Lines(
      {R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>)",
       "<!DOCTYPE boost_serialization>",
       R"(<boost_serialization signature="serialization::archive" version="4">)",
       R"(<defMap class_id="3" tracking_level="0" version="0">)",
       "\t<count>1</count>",
       "\t<item_version>0</item_version>",
       R"(	<item class_id="4" tracking_level="0" version="0">)",
       "\t\t<first>53276</first>",
       R"(		<second class_id="5" tracking_level="0" version="1">)",
       R"(			<px class_id="1" tracking_level="1" version="0" object_id="_0">)",
       R"(				<PropertyDefinition class_id="0" tracking_level="1" version="0" object_id="_1">)",
       "\t\t\t\t\t<m_name>ISO</m_name>",
       "\t\t\t\t\t<m_dataType>4</m_dataType>",
       "\t\t\t\t</PropertyDefinition>",
       R"(				<m_availProps class_id="6" tracking_level="0" version="0">)",
       "\t\t\t\t\t<count>8</count>",
       "\t\t\t\t\t<item_version>0</item_version>",
       R"(<item class_id="7" tracking_level="0" version="0"><name>Авто</name><size>2</size><data_type>4</data_type><data>0x0</data></item>)",
       "<item><name>без префикса</name><size>2</size><data_type>4</data_type><data>48</data></item>",
       "<item><name>не число</name><size>2</size><data_type>4</data_type><data>zz</data></item>",
       "<item><name>пусто</name><size>2</size><data_type>4</data_type><data></data></item>",
       "<item><name>строка</name><size>6</size><data_type>65535</data_type><data>abc</data></item>",
       "<item><name>64 бита</name><size>8</size><data_type>7</data_type><data>0x3</data></item>",
       "<item><name>минус один</name><size>4</size><data_type>1</data_type><data>0xffffffff</data></item>",
       "<item><name>длинное</name><size>2</size><data_type>4</data_type><data>0x123456789</data></item>",
       "\t\t\t\t</m_availProps>",
       "\t\t\t</px>",
       "\t\t</second>",
       "\t</item>",
       "</defMap>",
       "</boost_serialization>"},
      "\r\n");
  // The text is converted to code page 1251 although its head says UTF-8. The names must still
  // come out right, so the reader may not go by the declared encoding.
  const auto map = Read(platform::Utf8ToCp1251(document));
  // 53276 in the file is d01c here. The string abc becomes two bytes per character, low byte
  // first. Of 0x123456789 a 16-bit value keeps 0x6789, that is 137 and 103.
  EXPECT_EQ(Describe(map),
            "d01c kind 1 'ISO' type 4\n"
            "  'Авто' type 4 size 2 bytes 0 0\n"
            "  'без префикса' type 4 size 2 bytes 72 0\n"
            "  'не число' type 4 size 2 bytes 0 0\n"
            "  'пусто' type 4 size 2 no bytes\n"
            "  'строка' type 65535 size 6 bytes 97 0 98 0 99 0\n"
            "  '64 бита' type 7 size 8 no bytes\n"
            "  'минус один' type 1 size 1 bytes 255\n"     // the size follows the type, not the element
            "  'длинное' type 4 size 2 bytes 137 103\n");  // the low bits of 0x123456789
  // What cannot be stored as a number is written back so that it reads the same again.
  std::ostringstream out;
  WriteDefinitionsTo(out, map);
  EXPECT_EQ(Describe(Read(out.str())), Describe(map));
}

// Runs the load against files that are missing, damaged or good, and checks the return value, the
// log entries and what is left in the shared map.
TEST(DefinitionsFileTest, LoadingWritesItsLogEntriesAndKeepsWhatTheArchiveRead) {
  std::string brokenSecond = kTwoListsAndARange;
  // Type 1 first occurs in the second definition, the first one having type 2, so the damage lies
  // behind one complete entry. The 26 is the length of the text replaced; if the fixture no longer
  // held that text, replace would throw.
  brokenSecond.replace(brokenSecond.find("<m_dataType>1</m_dataType>"), 26, "<m_dataType>1</m_dataTyp>");
  struct Case {
    const char* what;
    const char* file;  // null: no file
    std::string document;
    const char* reason;  // null: no error entry
    std::vector<std::uint16_t> codes;
  };
  // In the row with the broken second definition the first one, 0xD006, must survive: what was
  // read before the error is kept. The row that is not XML has an empty reason rather than null,
  // so an error entry is expected but its wording is left open.
  const Case cases[] = {
      {"missing file", nullptr, "", "stream error: No such file or directory", {}},
      {"not XML", "props.xml", "props", "", {}},
      {"second definition broken", "props.xml", brokenSecond, "XML start/end tag mismatch", {0xD006}},
      {"no definitions", "props.xml", kNoDefinitions, nullptr, {}},
      {"good file", "props.xml", kTwoRanges, nullptr, {0xD02A, 0xD040}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder.path() / "props.xml";
    if (c.file != nullptr) WriteFile(file, platform::Utf8ToCp1251(c.document));
    // The map is shared by the whole process, so it is emptied first; otherwise entries of the
    // previous row could pass for loaded ones.
    SetDefinitions({});
    CapturedLog log;
    EXPECT_EQ(LoadDefinitionsFrom(file), c.reason == nullptr);

    const std::string text = log.Text();
    // This entry is expected in every row, including those where the load then fails.
    EXPECT_NE(text.find("\nLoading properties definitions from file: \"" + file.string() + "\"\t"), std::string::npos)
        << text;
    // Without an expected reason the text ends after "Reason: ", so the search below would find an
    // error entry whatever its cause.
    const std::string error = "!!!Error: Can not load properties definitions from file: \"" + file.string() +
                              "\", Reason: " + (c.reason == nullptr ? "" : c.reason);
    EXPECT_EQ(text.find(error) != std::string::npos, c.reason != nullptr) << text;
    std::vector<std::uint16_t> codes;
    for (const auto& entry : defMap.Snapshot()) codes.push_back(entry.first);
    EXPECT_EQ(codes, c.codes);
  }
  // Leaves the shared map empty for the tests that follow.
  SetDefinitions({});
}

// Starts from two entries, because reading into an empty map could not show that a count of 0
// removes what was there.
TEST(DefinitionsFileTest, ACountOfNoDefinitionsEmptiesTheMap) {
  SetDefinitions(TwoRanges());
  std::istringstream in(platform::Utf8ToCp1251(kNoDefinitions));
  defMap.Edit([&](DefinitionMap& map) { ReadDefinitionsFrom(in, map); });
  EXPECT_TRUE(defMap.Snapshot().empty());
}

// Starts with an old file in place, so the write has to replace its content and not merely create
// a file.
TEST(DefinitionsFileTest, WritingReplacesTheFileWholeOrNotAtAll) {
  TempFolder folder;
  const auto file = folder.path() / "props.xml";
  WriteFile(file, "old");
  SetDefinitions(TwoRanges());
  WriteDefinitions(file);
  // Compared without conversion, since this document is plain ASCII and has the same bytes in
  // UTF-8 and code page 1251.
  EXPECT_EQ(ReadFile(file), kTwoRanges);
  std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(folder.path()), {});
  EXPECT_EQ(entries, std::vector<std::filesystem::path>{file});  // nothing left beside it

  // The parent folder does not exist, so the write must throw. The file written before is then
  // read again and still gives both ranges.
  EXPECT_THROW(WriteDefinitions(folder.path() / "missing" / "props.xml"), std::exception);
  ReadDefinitions(file);
  EXPECT_EQ(Describe(defMap.Snapshot()), Describe(TwoRanges()));
  SetDefinitions({});
}

TEST(DefinitionsFileTest, TheShippedFileIsTheTableOfPropertiesInTheFilesOwnLayout) {
  const std::string bytes = ReadFile(ShippedDefinitionsFile());
  std::ostringstream derived;
  WriteDefinitionsTo(derived, CatalogDefinitions());
  if (derived.str() != bytes) {
    // A changed table: the file it makes, to be checked and put in the place of the shipped one.
    const auto made = std::filesystem::current_path() / "props.xml.from-table";
    WriteFile(made, derived.str());
    ADD_FAILURE() << "the table of the camera properties makes " << made << ", not " << ShippedDefinitionsFile();
  }

  // Every code of every setting is named, each value with the property's data type; a setting's codes
  // carry one name, whatever kind of camera uses them.
  const auto map = Read(bytes);
  for (const catalog::Setting& setting : catalog::kSettings) {
    for (const std::uint16_t code : setting.codes) {
      if (code == 0) continue;
      ASSERT_EQ(map.count(code), 1u) << std::hex << code;
      const auto& definition = map.at(code);
      EXPECT_FALSE(definition->m_name.empty()) << std::hex << code;
      EXPECT_EQ(definition->m_name, map.at(setting.FirstCode())->m_name) << std::hex << code;
      if (definition->Kind() == 2) continue;
      const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition.get());
      ASSERT_NE(list, nullptr) << std::hex << code;
      EXPECT_FALSE(list->m_availProps.empty());
      for (const auto& value : list->m_availProps) {
        EXPECT_FALSE(value.Name().empty()) << std::hex << code;
        EXPECT_EQ(value.Type(), definition->m_dataType) << std::hex << code;
      }
    }
  }
  std::ostringstream rewritten;
  WriteDefinitionsTo(rewritten, map);
  EXPECT_EQ(rewritten.str(), bytes);
}

// Runs in a process of its own: the first load of the process happens there.
TEST(LoadDefinitionsDeathTest, ReadsTheProgramFoldersFileOncePerProcess) {
  // The threadsafe style starts the test program anew for the child instead of only forking it, so
  // a load already done in this process is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations in the child would not reach the parent, so every check is gathered into
  // ok and reported as the exit code. The second load must still leave two entries although the
  // file now has none. The path, by contrast, is worked out on each call: once the variable is
  // gone, it points beside the executable.
  EXPECT_EXIT(
      {
        TempFolder folder;
        bool ok = ::setenv("LUM_HOME", folder.path().c_str(), 1) == 0;
        ok = ok && DefinitionsFilePath() == folder.path() / "props.xml";
        WriteFile(folder.path() / "props.xml", kTwoRanges);
        LoadDefinitions();
        ok = ok && defMap.Snapshot().size() == 2;
        WriteFile(folder.path() / "props.xml", kNoDefinitions);  // fixing the file later changes nothing
        LoadDefinitions();
        ok = ok && defMap.Snapshot().size() == 2;
        ::unsetenv("LUM_HOME");
        ok = ok && DefinitionsFilePath() == std::filesystem::read_symlink("/proc/self/exe").parent_path() / "props.xml";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace camera::proptest
