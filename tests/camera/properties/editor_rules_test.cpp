// The definitions editor's rules without a window: the values text both ways, the code field, the check
// and store of a form, the list rows and the form of a stored definition; and the host's whole-file load
// and atomic save.

#include <gtest/gtest.h>

#include <cstdlib>

#include "camera/camera.h"
#include "properties/definitions_file.h"
#include "properties/editor_host.h"
#include "properties/editor_rules.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

// A value reduced to the two things the editor shows, so that a whole list compares in one
// EXPECT_EQ. The type is not part of it; a test that depends on the type checks it separately.
struct Expected {
  std::wstring text;  // ValueText
  std::wstring name;
};

// Keeps the order of the values, so a comparison also fails when two of them are swapped.
std::vector<Expected> Seen(const std::vector<PropertyValue>& values) {
  std::vector<Expected> seen;
  for (const auto& value : values) seen.push_back({value.ValueText(), value.Name()});
  return seen;
}

bool operator==(const Expected& a, const Expected& b) { return a.text == b.text && a.name == b.name; }

// gtest finds this overload through the argument's namespace and prints a failed comparison as
// readable text instead of raw bytes.
void PrintTo(const Expected& value, std::ostream* out) {
  *out << platform::WideToUtf8(value.text) << " '" << platform::WideToUtf8(value.name) << "'";
}

// The longest name the parse cases get back: these 99 characters followed by xyz return as the 99
// alone.
const std::wstring kName99(99, L'n');

struct ParseCase {
  const char* label;
  std::int32_t type;
  std::wstring text;
  std::vector<Expected> values;
  std::size_t unreadableLine;
};

// In a number line the two characters before the digits are skipped whatever they are: ab7 reads
// as 7, while Auto leaves "to", which has no hex digit, and stops the parse. A number keeps the
// bits its type holds: 0x1ff as kInt8 becomes 0xff, which is -1 and shows sign-extended as
// 0xffffffff. A string line has no prefix to skip, and its name starts with the separator itself,
// which takes up one of the 99 characters.
TEST(EditorRules, ParseValuesReadsOneValuePerLine) {
  // clang-format off
  const ParseCase cases[] = {
      {"two lines", kUInt8, L"0x1\tLow\r\n0x2\tHigh", {{L"0x1", L"Low"}, {L"0x2", L"High"}}, 0},
      {"final line break", kUInt8, L"0x1\tLow\r\n0x2\tHigh\r\n", {{L"0x1", L"Low"}, {L"0x2", L"High"}}, 0},
      {"two characters skipped unseen", kUInt8, L"ab7 Seven", {{L"0x7", L"Seven"}}, 0},
      {"line feeds, blank lines, spaces", kUInt16, L"  0xd013 Auto  \n\n \t\n0x1\tDaylight\n",
       {{L"0xd013", L"Auto"}, {L"0x1", L"Daylight"}}, 0},
      {"low bits of the type", kInt8, L"0xffffffff\t-1 EV\r\n0x1ff x", {{L"0xffffffff", L"-1 EV"}, {L"0xffffffff", L"x"}}, 0},
      {"no name", kUInt8, L"0x5", {{L"0x5", L""}}, 0},
      {"empty text", kUInt8, L"", {}, 0},
      {"a line without a number stops", kUInt8, L"0x1 A\nAuto 0x2\n0x3 C", {{L"0x1", L"A"}}, 2},
      {"a number wider than 64 bits", Code(DataType::UInt32), L"0x10000000000000000 big", {}, 1},
      {"strings keep tab and carriage return", kString, L"one\tFirst\r\ntwo\tSecond",
       {{L"one", L"\tFirst\r"}, {L"two", L"\tSecond"}}, 0},
      {"99-character names", kUInt8, L"0x1\t" + kName99 + L"\r\n0x2 " + kName99 + L"xyz\r\n0x3 end",
       {{L"0x1", kName99}, {L"0x2", kName99}, {L"0x3", L"end"}}, 0},
      {"99-character string names", kString, L"w " + kName99 + L"\nv\t" + kName99,
       {{L"w", L" " + kName99.substr(1)}, {L"v", L"\t" + kName99.substr(1)}}, 0},
  };
  // clang-format on
  for (const ParseCase& c : cases) {
    const ParsedValues parsed = ParseValues(c.type, c.text);
    EXPECT_EQ(Seen(parsed.values), c.values) << c.label;
    EXPECT_EQ(parsed.unreadableLine, c.unreadableLine) << c.label;
    // Seen drops the type, so it is checked here for each value.
    for (const auto& value : parsed.values) EXPECT_EQ(value.Type(), c.type) << c.label;
  }
  // A value takes the width of its type; a string two bytes per character.
  EXPECT_EQ(ParseValues(Code(DataType::UInt64), L"0x5 five").values.at(0).Size(), 8);
  // The three characters of "abc" make 6 bytes, so no terminator is counted.
  EXPECT_EQ(ParseValues(kString, L"abc name").values.at(0).Size(), 6);
}

TEST(EditorRules, FormatValuesWritesWhatParseValuesReadsBack) {
  PropertyDefinitionEnum list;
  list.m_availProps = {Value(kInt8, -1, L"Минус"), Value(kInt8, 0x10, L"Sixteen"), Value(kInt8, 0, L"")};
  const std::wstring text = FormatValues(list);
  // Line breaks stand between values and not after the last, and an unnamed value still gets its
  // tab. The kInt8 value -1 is written with 32 bits; reading it back takes the low byte, 0xff,
  // which is -1 again.
  EXPECT_EQ(text, L"0xffffffff\tМинус\r\n0x10\tSixteen\r\n0x0\t");
  EXPECT_EQ(Seen(ParseValues(kInt8, text).values), Seen(list.m_availProps));

  PropertyDefinitionEnum strings;
  strings.m_availProps = {StringValue(u"Авто", L"auto")};
  EXPECT_EQ(FormatValues(strings), L"Авто\tauto");
  EXPECT_EQ(FormatValues(PropertyDefinitionEnum()), L"");
}

// Stricter than the values text: the code must begin with a lower-case 0x, with no space before
// it, and after the digits nothing but spaces may follow. The number behind the prefix may bring
// its own space or second 0x. Nine digits do not fail; the low 32 bits remain, so 0x123456789
// gives 0x23456789.
TEST(EditorRules, ScanCodeTakesHexAfterALiteralPrefix) {
  // clang-format off
  const std::pair<std::wstring, std::optional<std::uint32_t>> cases[] = {
      {L"0xd01c", 0xd01c},     {L"0x1D013", 0x1d013}, {L"0x0", 0},           {L"0xd01c  ", 0xd01c},
      {L"0x 12", 0x12},        {L"0x0x12", 0x12},     {L"0x123456789", 0x23456789},
      {L"d01c", std::nullopt}, {L"0X12", std::nullopt}, {L" 0x12", std::nullopt}, {L"0x", std::nullopt},
      {L"0xzz", std::nullopt}, {L"0x12z", std::nullopt}, {L"", std::nullopt},
  };
  // clang-format on
  for (const auto& [text, code] : cases) EXPECT_EQ(ScanCode(text), code) << platform::WideToUtf8(text);
}

// Builds a form as a user would fill it in by hand. The editing flag is left at its default,
// unlike in a form made by FormFor.
ValuesForm Form(bool enumOn, bool rangeOn, std::wstring code, std::wstring name, std::optional<std::int32_t> type,
                std::wstring values = {}) {
  ValuesForm form;
  form.enumOn = enumOn;
  form.rangeOn = rangeOn;
  form.code = std::move(code);
  form.name = std::move(name);
  form.dataType = type;
  form.values = std::move(values);
  return form;
}

// The first three forms also contain the mistakes of later checks, so the status proves the order:
// kind, code, name, data type, then values. Reordering the checks would change which message the
// user sees first.
TEST(EditorRules, ValidateAndStoreChecksInOrderAndStoresNothingOnFailure) {
  const std::pair<ValuesForm, std::wstring> refused[] = {
      {Form(false, false, L"bad", L"", std::nullopt), kStatusChooseKind},
      {Form(true, false, L"d013", L"", std::nullopt), kStatusBadCode},
      {Form(false, true, L"0xd013", L"", std::nullopt), kStatusBadName},
      {Form(false, true, L"0xd013", L"WB", std::nullopt), kStatusNoDataType},
      {Form(true, false, L"0xd013", L"WB", kUInt16, L"0x1 Auto\nDaylight"), L"Input correct value in line 2!"},
  };
  for (const auto& [form, status] : refused) {
    // A fresh map for each case, already holding the code that most of the forms name, so that a
    // store made before the last check would show as a changed entry.
    DefinitionMap map{{0xD013, NamedList(kUInt16, {{1, L"Auto"}}, L"WB")}};
    const StoreOutcome outcome = ValidateAndStore(form, std::nullopt, map);
    EXPECT_FALSE(outcome.stored);
    EXPECT_EQ(outcome.status, status);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(Seen(static_cast<PropertyDefinitionEnum&>(*map.at(0xD013)).m_availProps),
              (std::vector<Expected>{{L"0x1", L"Auto"}}));
  }
}

// 0x1d013 loses its upper bits and becomes 0xd013, the code of the range already there. The map
// therefore keeps one entry, and the cast below proves that the range gave way to a list.
TEST(EditorRules, AddingStoresUnderTheLow16BitsAndReplacesAnExistingCode) {
  DefinitionMap map{{0xD013, NamedRange(kUInt16, L"old")}};
  const StoreOutcome outcome = ValidateAndStore(
      Form(true, false, L"0x1d013", L"Баланс белого", kUInt16, L"0x1\tАвто\r\n0x4\tЛампы"), std::nullopt, map);
  EXPECT_TRUE(outcome.stored);
  ASSERT_EQ(map.size(), 1u);
  const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(map.at(0xD013).get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_name, L"Баланс белого");
  EXPECT_EQ(list->m_dataType, kUInt16);
  EXPECT_EQ(Seen(list->m_availProps), (std::vector<Expected>{{L"0x1", L"Авто"}, {L"0x4", L"Лампы"}}));

  // A range passes without any values text.
  EXPECT_TRUE(ValidateAndStore(Form(false, true, L"0x5", L"Range", kUInt8), std::nullopt, map).stored);
  EXPECT_EQ(map.at(0x5)->Kind(), 2);
}

TEST(EditorRules, AFailedOkLeavesTheEditedDefinitionAndALaterKindIsHonoured) {
  auto stored = NamedList(kUInt8, {{1, L"Low"}, {2, L"High"}}, L"Quality");
  DefinitionMap map{{0xD006, stored}};
  // Editing: the failed OK changes neither the stored object nor the map.
  ValuesForm form = FormFor(stored.get(), 0xD006);
  form.name = L"Renamed";
  form.values = L"0x1 Low\nbroken";
  EXPECT_FALSE(ValidateAndStore(form, 0xD006, map).stored);
  // Compares pointers: the map must still hold the very same object, not an equal copy.
  EXPECT_EQ(map.at(0xD006), stored);
  EXPECT_EQ(stored->m_name, L"Quality");
  EXPECT_EQ(stored->m_availProps.size(), 2u);
  form.values = L"0x1\tНизкое";
  EXPECT_TRUE(ValidateAndStore(form, 0xD006, map).stored);
  EXPECT_EQ(map.at(0xD006)->m_name, L"Renamed");
  EXPECT_EQ(stored->m_name, L"Quality");  // a copy was stored

  // Adding: Range at a failed OK, then Enum at the OK that stores it.
  DefinitionMap added;
  // The bad code stops this form, so nothing about its kind may carry over to the next call.
  EXPECT_EQ(ValidateAndStore(Form(false, true, L"oops", L"n", kUInt8), std::nullopt, added).status, kStatusBadCode);
  EXPECT_TRUE(ValidateAndStore(Form(true, false, L"0xd040", L"n", kUInt8, L"0x1 One"), std::nullopt, added).stored);
  EXPECT_EQ(added.at(0xD040)->Kind(), 1);

  // The row of code 0 opens empty and stays under code 0.
  DefinitionMap zero{{0, NamedRange(kUInt8, L"zero")}};
  // The code passed for the edited row, 0, wins over the form's 0xd041: no second entry appears,
  // and the range under 0 becomes a list.
  EXPECT_TRUE(ValidateAndStore(Form(true, false, L"0xd041", L"n", kUInt8), 0, zero).stored);
  EXPECT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero.at(0)->Kind(), 1);
}

TEST(EditorRules, RowsShowTheHighestCodeFirst) {
  // Besides a list and a range, the map holds a definition of the base class and a null pointer.
  // Both must get a row of kind Undefined, so the pointer has to be tested before it is used.
  const DefinitionMap map{{0xD01C, NamedList(kUInt16, {}, L"ISO")},
                          {0xD01E, NamedRange(kUInt16, L"Tv")},
                          {0x0005, std::make_shared<PropertyDefinition>()},
                          {0x0006, nullptr}};
  const auto rows = DefinitionRows(map);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].codeText, L"0xd01e");
  EXPECT_EQ(rows[0].kind, L"Range");
  EXPECT_EQ(rows[1].codeText, L"0xd01c");
  EXPECT_EQ(rows[1].name, L"ISO");
  EXPECT_EQ(rows[1].kind, L"Enum");
  EXPECT_EQ(rows[2].code, 6);
  EXPECT_EQ(rows[2].kind, L"Undefined");
  EXPECT_EQ(rows[3].codeText, L"0x5");
  EXPECT_EQ(rows[3].kind, L"Undefined");
}

TEST(EditorRules, FormOfAStoredDefinition) {
  const auto list = NamedList(kUInt8, {{1, L"Low"}, {2, L"High"}}, L"Quality");
  const ValuesForm form = FormFor(list.get(), 0xD006);
  EXPECT_TRUE(form.editing);
  EXPECT_EQ(form.code, L"0xd006");
  EXPECT_EQ(form.name, L"Quality");
  EXPECT_TRUE(form.enumOn);
  EXPECT_FALSE(form.rangeOn);
  EXPECT_EQ(form.dataType, kUInt8);
  // The same layout that FormatValues writes, so an unchanged form parses back into the same
  // values.
  EXPECT_EQ(form.values, L"0x1\tLow\r\n0x2\tHigh");

  const auto range = NamedRange(Code(DataType::Int64), L"Wide");
  const ValuesForm rangeForm = FormFor(range.get(), 0xD02A);
  EXPECT_TRUE(rangeForm.rangeOn);
  EXPECT_EQ(rangeForm.dataType, std::nullopt);  // a type the editor does not offer selects nothing
  EXPECT_EQ(rangeForm.values, L"");

  // Code 0 wins even over a definition that is passed in; a null definition has the same effect
  // under any code, here 0xD006.
  EXPECT_FALSE(FormFor(list.get(), 0).editing);  // code 0 opens empty
  EXPECT_FALSE(FormFor(nullptr, 0xD006).editing);
}

// The host: a file is read whole before it replaces the definitions; a save goes through a file beside
// the target, so a failed one leaves the old file.
class EditorHostTest : public ::testing::Test {
 protected:
  // The definitions are not held by the fixture, so they are emptied here or the next test would
  // start with them.
  void TearDown() override { SetDefinitions({}); }
  TempFolder folder_;
  CapturedLog log_;
  DefMapEditorHost host_;
};

TEST_F(EditorHostTest, AFailedLoadLeavesTheDefinitionsAndSaysWhy) {
  SetDefinitions({{0xD006, NamedList(kUInt8, {{1, L"Low"}}, L"Quality")}});
  const std::string shipped = ReadFile(ShippedDefinitionsFile());
  // Cut in the middle of the second definition: the first one would be read before the failure.
  const auto file = folder_.path() / "cut.xml";
  // The tag is 20 characters long, so the cut file ends 20 characters after it, inside the entry
  // for 53256 (0xD008).
  WriteFile(file, shipped.substr(0, shipped.find("<first>53256</first>") + 40));
  const FileOutcome outcome = host_.Load(file.string());
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("Can not load properties definitions from file: \"" + file.string() + "\", Reason: "),
            std::string::npos);
  EXPECT_NE(log_.Text().find(outcome.message), std::string::npos);
  // The one old row shows that nothing read before the cut reached the definitions.
  const auto rows = host_.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, L"Quality");

  const FileOutcome missing = host_.Load((folder_.path() / "none.xml").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("No such file"), std::string::npos);

  const FileOutcome shipped2 = host_.Load(ShippedDefinitionsFile().string());
  ASSERT_TRUE(shipped2.ok) << shipped2.message;
  EXPECT_EQ(host_.Rows().size(), ShippedDefinitionCount());
}

TEST_F(EditorHostTest, AFailedSaveLeavesTheOldFileWholeAndSaysWhy) {
  SetDefinitions({{0xD006, NamedList(kUInt8, {{1, L"Low"}}, L"Quality")}});
  // A name so long that no temporary name fits beside it: the write fails before the rename.
  const auto file = folder_.path() / (std::string(250, 'p') + ".xml");
  WriteFile(file, "old contents");
  const FileOutcome outcome = host_.Save(file.string());
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("Can not save properties definitions to file: \"" + file.string() + "\", Reason: "),
            std::string::npos);
  EXPECT_NE(log_.Text().find("Can not save properties definitions to file"), std::string::npos);
  EXPECT_EQ(ReadFile(file), "old contents");
  // One entry in the folder, the target, means that no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), std::filesystem::directory_iterator()),
            1);

  const auto good = folder_.path() / "props.xml";
  ASSERT_TRUE(host_.Save(good.string()).ok);
  // Read into a separate map, so the name can come from nowhere but the saved file.
  DefinitionMap read;
  std::ifstream in(good, std::ios::binary);
  ReadDefinitionsFrom(in, read);
  EXPECT_EQ(read.at(0xD006)->m_name, L"Quality");
}

TEST_F(EditorHostTest, DeletingKeepsCodeZero) {
  SetDefinitions({{0, NamedRange(kUInt8)}, {0xD006, NamedRange(kUInt8)}, {0xD008, NamedRange(kUInt8)}});
  // The 0 in the request is passed over without stopping the deletion of 0xD006.
  host_.Delete({0, 0xD006});
  const auto rows = host_.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, 0xD008);
  EXPECT_EQ(rows[1].code, 0);
}

// A program without Qt and without a display: the editor library is loaded, says it cannot show a window,
// and the call returns with the reason in the log.
TEST(EditorLoader, WithoutADisplayTheCallReturnsWithTheReasonLogged) {
  CapturedLog log;
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    // The value is copied into a string because the pointer from getenv need not survive unsetenv.
    // A variable that was not set is not recorded and so stays unset afterwards. QT_QPA_PLATFORM
    // goes too, since it could select a Qt platform that needs no display.
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    ::unsetenv(name);
  }
  CamCtrl::CallDialogProperties();
  // Put back at once, because the environment is shared by every test in the process.
  for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  EXPECT_NE(log.Text().find("Can not open properties definitions editor: no display"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace camera::proptest
