// Camera descriptions read into definitions, and the controls filled, read and moved from them, with
// hand-built descriptions and no camera.

#include <gtest/gtest.h>

#include <map>

#include "platform/test_windows.h"
#include "properties/bound_control.h"
#include "properties/property_description.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

using platform::test::FunctionWindow;

std::vector<std::int32_t> Numbers(const PropertyDefinition& definition) {
  std::vector<std::int32_t> numbers;
  for (const auto& value : dynamic_cast<const PropertyDefinitionEnum&>(definition).m_availProps)
    numbers.push_back(value.AsInteger());
  return numbers;
}

std::vector<std::wstring> Texts(const PropertyDefinition& definition) {
  std::vector<std::wstring> texts;
  for (const auto& value : dynamic_cast<const PropertyDefinitionEnum&>(definition).m_availProps)
    texts.push_back(value.ValueText());
  return texts;
}

const auto kList = Description(0xD013, kUInt8).List(1, 2, {1, 2, 3}).bytes();
const auto kRange = Description(0xD02A, kUInt16).Range(0, 5, 0, 10, 5).bytes();
const auto kStrings =
    Description(0xD0FF, kString).Text(u"a").Text(u"bc").Byte(2).Count(2).Text(u"x").Text(u"yz").bytes();

TEST(DescriptionTest, ReadsListsRangesAndStrings) {
  const auto list = ParseDescription(kList);
  ASSERT_TRUE(list && list->definition);
  EXPECT_EQ(list->dataType, kUInt8);
  EXPECT_EQ(list->factoryDefault.AsInteger(), 1);
  EXPECT_EQ(list->current.AsInteger(), 2);
  EXPECT_EQ(list->definition->Kind(), 1);
  EXPECT_EQ(list->definition->m_dataType, kUInt8);
  EXPECT_EQ(Numbers(*list->definition), (std::vector<std::int32_t>{1, 2, 3}));

  const auto range = BuildDefinition(kRange);
  ASSERT_TRUE(range);
  const auto& limits = dynamic_cast<const PropertyDefinitionRange&>(*range);
  EXPECT_EQ(limits.m_min.AsInteger(), 0);
  EXPECT_EQ(limits.m_max.AsInteger(), 10);
  EXPECT_EQ(limits.m_step.AsInteger(), 5);
  EXPECT_EQ(limits.m_step.Size(), 2);

  const auto strings = ParseDescription(kStrings);
  ASSERT_TRUE(strings && strings->definition);
  EXPECT_EQ(strings->current.ValueText(), L"bc");
  EXPECT_EQ(Texts(*strings->definition), (std::vector<std::wstring>{L"x", L"yz"}));

  const auto noForm = ParseDescription(Description(0xD003, Code(DataType::UInt32)).Number(1).Number(1).Byte(0).bytes());
  ASSERT_TRUE(noForm);
  EXPECT_FALSE(noForm->definition);
}

TEST(DescriptionTest, ACutOrOverrunDescriptionGivesNothing) {
  for (const auto* whole : {&kList, &kRange, &kStrings}) {
    for (std::size_t length = 0; length < whole->size(); ++length) {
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

PropertyDefinitionRange RangeOf(std::int32_t min, std::int32_t max, std::int32_t step) {
  PropertyDefinitionRange range;
  range.m_dataType = kUInt16;
  range.m_min = Value(kUInt16, min);
  range.m_max = Value(kUInt16, max);
  range.m_step = Value(kUInt16, step);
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
  explicit ScriptedControl(std::map<UINT, LRESULT> answers)
      : handle(platform::test::RegisterFunctionWindow([answers](UINT message, WPARAM, LPARAM) {
          const auto found = answers.find(message);
          return found == answers.end() ? LRESULT{0} : found->second;
        })) {}
  ~ScriptedControl() { platform::UnregisterWindow(handle); }
  HWND handle;
};

TEST(ChosenValueTest, TakesOnlyChoicesInsideTheListOrRange) {
  const auto abc = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
  const auto zeroToTen = RangeOf(0, 10, 5);
  const auto stepZero = RangeOf(0, 10, 0);
  const PropertyDefinition plain;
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
    ASSERT_EQ(chosen.has_value(), c.bytes.has_value());
    if (chosen) {
      EXPECT_EQ(std::vector<std::uint8_t>(chosen->Bytes().begin(), chosen->Bytes().end()), *c.bytes);
    }
  }
  const auto chosen =
      ChosenValue(kComboBoxControl, ScriptedControl({{platform::CB_GETITEMDATA, 0}}).handle, *abc, current);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Name(), L"A");
  EXPECT_FALSE(ChosenValue(kSliderControl, nullptr, zeroToTen, current));
}

TEST(ShowValueTest, MovesTheControlToTheValue) {
  const auto abc = NamedList(kUInt8, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
  Combo combo;
  ASSERT_TRUE(FillBoundControl(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 1)));
  EXPECT_TRUE(ShowValue(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 3)));
  EXPECT_EQ(combo->Selection(), 2);
  EXPECT_TRUE(ShowValue(kComboBoxControl, combo.handle, *abc, Value(kUInt8, 9)));
  EXPECT_EQ(combo->Selection(), -1);  // the count selects nothing

  Slider slider;
  const auto range = RangeOf(0, 10, 5);
  ASSERT_TRUE(FillBoundControl(kSliderControl, slider.handle, range, Value(kUInt16, 0)));
  EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, range, Value(kUInt16, 10)));
  EXPECT_EQ(slider->Position(), 2);
  EXPECT_FALSE(ShowValue(kSliderControl, slider.handle, RangeOf(0, 10, 0), Value(kUInt16, 5)));
  EXPECT_FALSE(ShowValue(kComboBoxControl, combo.handle, range, Value(kUInt16, 5)));
  slider->ClearLog();
  EXPECT_TRUE(ShowValue(kSliderControl, slider.handle, PropertyDefinition(), Value(kUInt16, 5)));
  EXPECT_TRUE(slider->Log().empty());
  EXPECT_EQ(slider->Position(), 2);
}

}  // namespace
}  // namespace camera::proptest
