// Camera descriptions read into definitions, and the controls filled, read and moved from them, with
// hand-built descriptions and no camera.

#include <gtest/gtest.h>

#include <map>

#include "platform/test_windows.h"
#include "properties/bound_control.h"
#include "properties/property_description.h"
#include "properties/value_meaning.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

using platform::test::FunctionWindow;

// The cast to a reference throws std::bad_cast when the definition is not a list, so a wrong kind
// fails the test with an exception instead of reading through a null pointer. The order of the
// list is kept, so comparisons with the result check the order too.
std::vector<std::int32_t> Numbers(const PropertyDefinition& definition) {
  std::vector<std::int32_t> numbers;
  for (const auto& value : dynamic_cast<const PropertyDefinitionEnum&>(definition).m_availProps)
    numbers.push_back(value.AsInteger());
  return numbers;
}

// Works like Numbers but takes each value's text, for string properties, whose values are no
// numbers.
std::vector<std::wstring> Texts(const PropertyDefinition& definition) {
  std::vector<std::wstring> texts;
  for (const auto& value : dynamic_cast<const PropertyDefinitionEnum&>(definition).m_availProps)
    texts.push_back(value.ValueText());
  return texts;
}

// Default 1, current 2, then the permitted values 1, 2 and 3. Default and current differ on
// purpose, so that a reader that swapped the two would be noticed.
const auto kList = Description(0xD013, kUInt8).List(1, 2, {1, 2, 3}).bytes();
// The last three numbers are minimum 0, maximum 10 and step 5, which permits 0, 5 and 10.
const auto kRange = Description(0xD02A, kUInt16).Range(0, 5, 0, 10, 5).bytes();
// Put together by hand: default "a", current "bc", the form byte 2 for a list, a count of 2, then
// the two strings. The texts differ in length, so each string has to be skipped by its own length
// to find the next.
const auto kStrings =
    Description(0xD0FF, kString).Text(u"a").Text(u"bc").Byte(2).Count(2).Text(u"x").Text(u"yz").bytes();

// Reads one description of each form, and one with no form, and checks every part that the tests
// of the controls later rely on.
TEST(DescriptionTest, ReadsListsRangesAndStrings) {
  const auto list = ParseDescription(kList);
  ASSERT_TRUE(list && list->definition);
  EXPECT_EQ(list->dataType, kUInt8);
  EXPECT_EQ(list->factoryDefault.AsInteger(), 1);
  EXPECT_EQ(list->current.AsInteger(), 2);
  EXPECT_EQ(list->definition->Kind(), 1);
  EXPECT_EQ(list->definition->m_dataType, kUInt8);
  EXPECT_EQ(Numbers(*list->definition), (std::vector<std::int32_t>{1, 2, 3}));

  // BuildDefinition hands back the definition alone, without the default and current values that
  // ParseDescription returns beside it.
  const auto range = BuildDefinition(kRange);
  ASSERT_TRUE(range);
  const auto& limits = dynamic_cast<const PropertyDefinitionRange&>(*range);
  EXPECT_EQ(limits.m_min.AsInteger(), 0);
  EXPECT_EQ(limits.m_max.AsInteger(), 10);
  EXPECT_EQ(limits.m_step.AsInteger(), 5);
  // The limits take the 16-bit type of the property, so the step is two bytes wide although 5
  // would fit into one.
  EXPECT_EQ(limits.m_step.Size(), 2);

  const auto strings = ParseDescription(kStrings);
  ASSERT_TRUE(strings && strings->definition);
  EXPECT_EQ(strings->current.ValueText(), L"bc");
  EXPECT_EQ(Texts(*strings->definition), (std::vector<std::wstring>{L"x", L"yz"}));

  // Form byte 0 means that neither a list nor a range follows. Such a description is still valid:
  // the result exists and only its definition is empty, so callers have to check both.
  const auto noForm = ParseDescription(Description(0xD003, Code(DataType::UInt32)).Number(1).Number(1).Byte(0).bytes());
  ASSERT_TRUE(noForm);
  EXPECT_FALSE(noForm->definition);
}

// Input that ends early or has an unknown layout must give no result at all, not a partly filled
// one.
TEST(DescriptionTest, ACutOrOverrunDescriptionGivesNothing) {
  for (const auto* whole : {&kList, &kRange, &kStrings}) {
    for (std::size_t length = 0; length < whole->size(); ++length) {
      // Tries every length from 0 to one byte short of the whole. The full length is left out
      // because it parses. The length is printed on failure, which shows the byte where the reader
      // accepted too little.
      EXPECT_FALSE(ParseDescription(std::span(whole->data(), length))) << length;
    }
  }
  // clang-format off
  const std::vector<std::uint8_t> broken[] = {
      Description(0xD013, kUInt8).Number(1).Number(1).Byte(2).Count(5).Number(1).Number(2).bytes(),  // count 5
      Description(0xD0FF, kString).Text(u"a").Byte(9).Byte('b').Byte(0).bytes(),  // string count past the end
      Description(0xD0FF, 0x0007).Number(1).Number(1).Byte(0).bytes(),  // 64-bit signed: no layout known
      Description(0xD0FF, 0x4002).Byte(0).Byte(0).Byte(0).bytes(),      // an array type
  };
  // clang-format on
  for (const auto& bytes : broken) EXPECT_FALSE(ParseDescription(bytes));
}

PropertyDefinitionRange RangeOf(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t type = kUInt16) {
  PropertyDefinitionRange range;
  range.m_dataType = type;
  range.m_min = Value(type, min);
  range.m_max = Value(type, max);
  range.m_step = Value(type, step);
  return range;
}

TEST(FillTest, SendsEachFillsMessagesInOrder) {
  const auto abc = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
  const auto two = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}});
  const auto one = NamedList(kUInt8, {{1, L"A"}});
  const auto none = NamedList(kUInt8, {});
  const auto unnamed = NamedList(kUInt8, {{1, L"A"}, {0x28, L""}});
  const auto zeroToTen = RangeOf(0, 10, 5);
  const auto twoValues = RangeOf(0, 1, 1);
  const auto stepZero = RangeOf(0, 10, 0);
  const PropertyDefinition plain;
  const std::vector<std::string> sliderSetup = {"enable 1", "0x407 0 0"};
  struct Case {
    const char* what;
    std::int32_t kind;
    const PropertyDefinition& definition;
    std::int32_t current;
    bool filled;
    std::vector<std::string> log;
    bool enabled;
    std::uint16_t code = 0;  // what the numbers mean where the definition names them not
  };
  // clang-format off
  const Case cases[] = {
      {"combo, current listed", kComboBoxControl, *abc, 2, true,
       {"enable 1", "0x14b 0 0", "0x143 0 A", "0x151 0 0", "0x143 0 B", "0x151 1 1", "0x14e 1 0", "0x143 0 C",
        "0x151 2 2"},
       true},
      {"combo, current not listed", kComboBoxControl, *two, 9, true,
       {"enable 1", "0x14b 0 0", "0x143 0 A", "0x151 0 0", "0x143 0 B", "0x151 1 1"}, true},
      {"combo, empty list", kComboBoxControl, *none, 1, false, {"enable 1", "0x14b 0 0", "enable 0"}, false},
      {"combo, range", kComboBoxControl, zeroToTen, 5, false, {}, false},
      {"combo, a value without a name shows its meaning", kComboBoxControl, *unnamed, 1, true,
       {"enable 1", "0x14b 0 0", "0x143 0 A", "0x151 0 0", "0x14e 0 0", "0x143 0 f/4", "0x151 1 1"}, true,
       catalog::prop::Av},
      {"slider, list", kSliderControl, *abc, 3, true,
       {"enable 1", "0x407 0 0", "0x408 0 2", "0x415 0 1", "0x417 0 1", "0x8010 3 A|B|C", "0x405 1 2"}, true},
      {"slider, current not listed", kSliderControl, *abc, 9, true,
       {"enable 1", "0x407 0 0", "0x408 0 2", "0x415 0 1", "0x417 0 1", "0x8010 3 A|B|C", "0x405 1 3"}, true},
      {"slider, list of two", kSliderControl, *two, 1, true,
       {"enable 1", "0x407 0 0", "0x408 0 1", "0x415 0 1", "0x417 0 1", "0x8010 2 A|B", "0x405 1 0"}, true},
      {"slider, a value without a name shows its meaning", kSliderControl, *unnamed, 0x28, true,
       {"enable 1", "0x407 0 0", "0x408 0 1", "0x415 0 1", "0x417 0 1", "0x8010 2 A|f/4", "0x405 1 1"}, true,
       catalog::prop::Av},
      {"slider, a code of no meaning shows the number", kSliderControl, *unnamed, 0x28, true,
       {"enable 1", "0x407 0 0", "0x408 0 1", "0x415 0 1", "0x417 0 1", "0x8010 2 A|40", "0x405 1 1"}, true},
      {"slider, list of one", kSliderControl, *one, 1, false, {"enable 1", "0x8010 0 ", "enable 0"}, false},
      {"slider, 0 to 10 step 5", kSliderControl, zeroToTen, 5, true,
       {"enable 1", "0x407 0 0", "0x408 0 2", "0x415 0 1", "0x417 0 1", "0x8010 3 шаг зума 0|шаг зума 5|шаг зума 10",
        "0x405 1 1"}, true, catalog::prop::ZoomPosition},
      {"slider, range of two values", kSliderControl, twoValues, 0, false, {"enable 1", "0x8010 0 ", "enable 0"},
       false},
      {"slider, step 0", kSliderControl, stepZero, 0, false, {"enable 1", "0x8010 0 ", "enable 0"}, false},
      {"slider, plain definition", kSliderControl, plain, 0, false, {}, false},
      {"other control kind", 3, *abc, 1, true, {}, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Combo combo;
    Slider slider;
    const bool isCombo = c.kind != kSliderControl;
    const HWND handle = isCombo ? combo.handle : slider.handle;
    platform::EnableWindow(handle, false);  // so that the fill's enabling shows
    combo->ClearLog();
    slider->ClearLog();
    EXPECT_EQ(FillBoundControl(c.kind, handle, c.definition, Value(kUInt8, c.current), c.code), c.filled);
    EXPECT_EQ(isCombo ? combo->Log() : slider->Log(), c.log);
    EXPECT_EQ(platform::IsWindowEnabled(handle), c.enabled);
  }
  EXPECT_FALSE(FillBoundControl(kComboBoxControl, nullptr, *abc, Value(kUInt8, 1)));
  EXPECT_FALSE(FillBoundControl(kSliderControl, nullptr, zeroToTen, Value(kUInt16, 1)));
}

// A control whose answers the test chooses, to play controls that report positions outside the list.
struct ScriptedControl {
  // The answers are copied into the window function, so the caller's map need not outlive the
  // constructor. A message without an entry is answered with 0, which is why some rows below leave
  // out the selection: it then reads as item 0.
  explicit ScriptedControl(std::map<UINT, LRESULT> answers)
      : handle(platform::test::RegisterFunctionWindow([answers](UINT message, WPARAM, LPARAM) {
          const auto found = answers.find(message);
          return found == answers.end() ? LRESULT{0} : found->second;
        })) {}
  // The handle is valid only as long as this object lives.
  ~ScriptedControl() { platform::UnregisterWindow(handle); }
  HWND handle;
};

// Checks the way back from a control's answers to a value. A position outside the list or range
// must give nothing, since the value would otherwise be read past the end of the list or lie
// outside the limits.
TEST(ChosenValueTest, TakesOnlyChoicesInsideTheListOrRange) {
  const auto abc = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
  const auto zeroToTen = RangeOf(0, 10, 5);
  const auto stepZero = RangeOf(0, 10, 0);
  const PropertyDefinition plain;
  // Comes back only in the row with the plain definition, where there is nothing to choose from
  // and the current value 7 is returned unchanged as bytes 7 and 0.
  const PropertyValue current = Value(kUInt16, 7);
  struct Case {
    const char* what;
    std::int32_t kind;
    const PropertyDefinition& definition;
    std::map<UINT, LRESULT> answers;
    std::optional<std::vector<std::uint8_t>> bytes;  // nothing: no value to apply
  };
  // clang-format off
  const Case cases[] = {
      {"combo item 1", kComboBoxControl, *abc, {{platform::CB_GETCURSEL, 0}, {platform::CB_GETITEMDATA, 1}},
       std::vector<std::uint8_t>{2}},
      {"combo without selection", kComboBoxControl, *abc,
       {{platform::CB_GETCURSEL, platform::CB_ERR}, {platform::CB_GETITEMDATA, platform::CB_ERR}}, std::nullopt},
      {"combo item data past the list", kComboBoxControl, *abc, {{platform::CB_GETITEMDATA, 3}}, std::nullopt},
      {"combo bound to a range", kComboBoxControl, zeroToTen, {{platform::CB_GETITEMDATA, 0}}, std::nullopt},
      {"slider on list", kSliderControl, *abc, {{platform::TBM_GETPOS, 2}}, std::vector<std::uint8_t>{3}},
      {"slider past the list", kSliderControl, *abc, {{platform::TBM_GETPOS, 3}}, std::nullopt},
      {"slider at 1 of 0..10 step 5", kSliderControl, zeroToTen, {{platform::TBM_GETPOS, 1}},
       std::vector<std::uint8_t>{5, 0}},
      {"slider at 2", kSliderControl, zeroToTen, {{platform::TBM_GETPOS, 2}}, std::vector<std::uint8_t>{10, 0}},
      {"slider past the range", kSliderControl, zeroToTen, {{platform::TBM_GETPOS, 3}}, std::nullopt},
      {"slider before the range", kSliderControl, zeroToTen, {{platform::TBM_GETPOS, -1}}, std::nullopt},
      {"range with step 0", kSliderControl, stepZero, {{platform::TBM_GETPOS, 0}}, std::nullopt},
      {"slider on a plain definition", kSliderControl, plain, {}, std::vector<std::uint8_t>{7, 0}},
      {"other control kind", 3, *abc, {}, std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedControl control(c.answers);
    const auto chosen = ChosenValue(c.kind, control.handle, c.definition, current);
    // Must be an ASSERT: the comparison below reads the expected bytes, which exist only if both
    // sides agree that there is a value.
    ASSERT_EQ(chosen.has_value(), c.bytes.has_value());
    if (chosen) {
      // Compares bytes, so width and byte order count as well. A choice from the 8-bit list is one
      // byte; position 2 of the range is 0 + 2 * 5 = 10, stored low byte first as 10 and 0.
      EXPECT_EQ(std::vector<std::uint8_t>(chosen->Bytes().begin(), chosen->Bytes().end()), *c.bytes);
    }
  }
  // The temporary control lives to the end of the full expression, so its window is still
  // registered while ChosenValue asks it.
  const auto chosen =
      ChosenValue(kComboBoxControl, ScriptedControl({{platform::CB_GETITEMDATA, 0}}).handle, *abc, current);
  ASSERT_TRUE(chosen);
  // The chosen value brings its name from the list, not just its bytes.
  EXPECT_EQ(chosen->Name(), L"A");
  EXPECT_FALSE(ChosenValue(kSliderControl, nullptr, zeroToTen, current));
}

// Moves controls that are already filled. The fill has to come first, because a position means
// something only once the entries or limits are in place.
TEST(ShowValueTest, MovesTheControlToTheValue) {
  const auto abc = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
  Combo combo;
  ASSERT_TRUE(FillBoundControl(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 1)));
  // Value 3 is the third entry of the list, hence selection 2.
  EXPECT_TRUE(ShowValue(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 3)));
  EXPECT_EQ(combo->Selection(), 2);
  EXPECT_TRUE(ShowValue(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 9)));
  EXPECT_EQ(combo->Selection(), -1);  // the count selects nothing

  Slider slider;
  const auto range = RangeOf(0, 10, 5);
  ASSERT_TRUE(FillBoundControl(kSliderControl, slider.handle, range, Value(kUInt16, 0)));
  // (10 - 0) / 5 = 2, the last position of the range.
  EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, range, Value(kUInt16, 10)));
  EXPECT_EQ(slider->Position(), 2);
  // Both refusals return false: step 0 gives no position, and a combo box cannot show a range. The
  // slider must stay where it was, which the last check of this test confirms.
  EXPECT_FALSE(ShowValue(kSliderControl, slider.handle, RangeOf(0, 10, 0), Value(kUInt16, 5)));
  EXPECT_FALSE(ShowValue(kComboBoxControl, combo.handle, range, Value(kUInt16, 5)));
  slider->ClearLog();
  // A plain definition counts as success but sends nothing, so the slider keeps position 2 from
  // before.
  EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, PropertyDefinition(), Value(kUInt16, 5)));
  EXPECT_TRUE(slider->Log().empty());
  EXPECT_EQ(slider->Position(), 2);
}

std::shared_ptr<PropertyDefinitionEnum> ListOf(std::int32_t type, const std::vector<std::int32_t>& numbers) {
  auto list = std::make_shared<PropertyDefinitionEnum>();
  list->m_dataType = type;
  for (const std::int32_t number : numbers) list->m_availProps.push_back(Value(type, number));
  return list;
}

// Checks a slider over `definition` position by position against the values expected there, left to
// right: each shows its value's text, reads back as it and is where the value is moved to or filled at.
void ExpectPositions(std::uint16_t code, const PropertyDefinition& definition, std::int32_t type,
                     const std::vector<std::int32_t>& expected) {
  std::vector<std::u16string> names;
  names.reserve(expected.size());
  for (const std::int32_t number : expected)
    names.push_back(platform::WideToUtf16(ShownText(code, Value(type, number))));
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(testing::Message() << "position " << p);
    Slider slider;
    ASSERT_TRUE(FillBoundControl(kSliderControl, slider.handle, definition, Value(type, expected[p]), code));
    EXPECT_EQ(slider->Position(), static_cast<std::int32_t>(p));
    EXPECT_EQ(slider->ValueNames(), names);
    const auto chosen = ChosenValue(kSliderControl, slider.handle, definition, Value(type, 0), code);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->AsInteger(), expected[p]);
    EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, definition, Value(type, expected.front()), code));
    EXPECT_EQ(slider->Position(), 0);
    platform::SendMessage(slider.handle, platform::TBM_SETPOS, 1, static_cast<LPARAM>(p));
    EXPECT_EQ(ChosenValue(kSliderControl, slider.handle, definition, Value(type, 0), code)->AsInteger(), expected[p]);
  }
}

// Right means more, whatever order the camera lists its values in: -2 EV to +2 EV (a PowerShot lists +2
// first), f/2.8 to f/8, 15 s to 1/2000, ISO 100 to 1600. A value without an amount (automatic ISO, an
// f-number of 0) keeps its place; a property whose numbers are no amount keeps the camera's order.
TEST(SliderOrderTest, ListPositionsRunAsTheValuesMeaningOrdersThem) {
  namespace prop = catalog::prop;
  const std::int32_t kInt16 = Code(DataType::Int16);
  const std::int32_t kUInt32 = Code(DataType::UInt32);
  struct Case {
    const char* what;
    std::uint16_t code;
    std::int32_t type;
    std::vector<std::int32_t> offered;    // in the camera's order
    std::vector<std::int32_t> positions;  // the value at each position, left to right
  };
  // clang-format off
  const Case cases[] = {
      {"PowerShot exposure compensation, +2 EV first", prop::ExposureComp, kUInt8,
       {0x08, 0x0B, 0x0D, 0x10, 0x13, 0x15, 0x18, 0x1B, 0x1D, 0x20, 0x23, 0x25, 0x28},
       {0x28, 0x25, 0x23, 0x20, 0x1D, 0x1B, 0x18, 0x15, 0x13, 0x10, 0x0D, 0x0B, 0x08}},
      {"PowerShot flash compensation", prop::FlashComp, kUInt8, {0x10, 0x18, 0x20}, {0x20, 0x18, 0x10}},
      {"standard exposure bias in mEV", prop::StdExposureBiasCompensation, kInt16,
       {0, 1000, -1000, 333, -333, 2000, -2000}, {-2000, -1000, -333, 0, 333, 1000, 2000}},
      {"PowerShot Av, f/8 first", prop::Av, kUInt16, {0x38, 0x30, 0x28, 0x20}, {0x20, 0x28, 0x30, 0x38}},
      {"standard f-number; 0 tells nothing", prop::StdFNumber, kUInt16, {800, 0, 280, 560}, {280, 0, 560, 800}},
      {"PowerShot Tv, as the cameras list it", prop::Tv, kUInt16, {0x18, 0x38, 0x60, 0x90}, {0x18, 0x38, 0x60, 0x90}},
      {"PowerShot Tv out of order", prop::Tv, kUInt16, {0x60, 0x90, 0x18}, {0x18, 0x60, 0x90}},
      {"standard exposure time in 0.1 ms", prop::StdExposureTime, kUInt32, {40, 10000, 150000, 1250},
       {150000, 10000, 1250, 40}},
      {"PowerShot ISO, automatic keeps its place", prop::Iso, kUInt16, {0, 0x68, 0x48, 0x58}, {0, 0x48, 0x58, 0x68}},
      {"standard exposure index, automatic keeps its place", prop::StdExposureIndex, kUInt16, {400, 100, 0xFFFF, 200},
       {100, 200, 0xFFFF, 400}},
      {"white balance: no amount", prop::WhiteBalance, kUInt8, {0, 1, 2, 3, 4, 7, 6}, {0, 1, 2, 3, 4, 7, 6}},
      {"a code of no property", 0, kUInt8, {3, 1, 2}, {3, 1, 2}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPositions(c.code, *ListOf(c.type, c.offered), c.type, c.positions);
  }
}

// A range runs from its minimum up, or, for a meaning whose smaller number is more, from its maximum down;
// a step the range's count leaves over (0 to 25 by 10) stays off the slider either way.
TEST(SliderOrderTest, RangePositionsRunAsTheValuesMeaningOrdersThem) {
  const std::int32_t kUInt32 = Code(DataType::UInt32);
  const auto times = RangeOf(40, 1000, 320, kUInt32);
  {
    SCOPED_TRACE("zoom");
    ExpectPositions(catalog::prop::ZoomPosition, RangeOf(0, 25, 10), kUInt16, {0, 10, 20});
  }
  {
    SCOPED_TRACE("exposure time");
    ExpectPositions(catalog::prop::StdExposureTime, times, kUInt32, {1000, 680, 360, 40});
  }
  // A value outside the range rests at the end past which it lies.
  Slider slider;
  ASSERT_TRUE(
      FillBoundControl(kSliderControl, slider.handle, times, Value(kUInt32, 5000), catalog::prop::StdExposureTime));
  EXPECT_EQ(slider->Position(), 0);
  EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, times, Value(kUInt32, 8), catalog::prop::StdExposureTime));
  EXPECT_EQ(slider->Position(), 3);
}

}  // namespace
}  // namespace camera::proptest
