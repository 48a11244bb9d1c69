/*
 * Translates between property values and what a combo box or trackbar holds, using window
 * messages. Nothing is remembered between calls: filling, reading back and moving each work out
 * the list order or the range steps again, so they agree only when given the same definition and
 * code. List values are found by index, on a slider through the order from SliderPositions; range
 * values are computed as the minimum plus a number of steps. The fill has to come first, because
 * it sets the slider's limits and the combo box's item data.
 */
#include "properties/bound_control.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "properties/slider_order.h"
#include "properties/value_meaning.h"

namespace camera {

namespace {

using platform::SendMessage;

// These two are passed as the redraw flag of the trackbar messages.
constexpr WPARAM kFalse = 0;
constexpr WPARAM kTrue = 1;

// Index of the first list value that `current` matches, or the count when none does.
std::size_t PositionIn(const std::vector<PropertyValue>& list, const PropertyValue& current) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (PropertyValue::Matches(current, list[i])) return i;
  return list.size();
}

// Callers compute in 64 bits and narrow last, so an overflow shows up as no value instead of a
// wrapped number.
std::optional<std::int32_t> Narrow(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The cast is unchecked, so callers must have seen Kind() == 1 first.
const std::vector<PropertyValue>& ListOf(const PropertyDefinition& definition) {
  return static_cast<const PropertyDefinitionEnum&>(definition).m_availProps;
}

// A list entry chosen by an index the control reported: only an index inside the list counts.
std::optional<PropertyValue> ListEntry(const PropertyDefinition& definition, LRESULT index) {
  const auto& list = ListOf(definition);
  // The sign is tested before the cast; otherwise -1, the control's answer for no selection, would
  // turn into a huge unsigned index.
  if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return std::nullopt;
  return list[static_cast<std::size_t>(index)].Clone();
}

// The slider position that shows `current` (the first that matches), or the count when none does.
std::size_t SliderPositionOf(const std::vector<std::size_t>& order, const std::vector<PropertyValue>& list,
                             const PropertyValue& current) {
  // `order` maps slider positions to list indexes. With order {2, 0, 1}, a value matching list[0]
  // sits at position 1.
  for (std::size_t p = 0; p < order.size(); ++p)
    if (PropertyValue::Matches(current, list[order[p]])) return p;
  return order.size();
}

// The list entry at a slider position the control reported; nothing outside the list.
std::optional<PropertyValue> SliderEntry(std::uint16_t code, const PropertyDefinition& definition, LRESULT position) {
  const auto& list = ListOf(definition);
  if (position < 0 || static_cast<std::uint64_t>(position) >= list.size()) return std::nullopt;
  // The position goes through the same order the fill used: with order {2, 0, 1}, position 0
  // stands for list[2]. The check above is against the list's size, so the order needs one entry
  // for each list value.
  return list[SliderPositions(code, list)[static_cast<std::size_t>(position)]].Clone();
}

// Where the step numbered `index` of a range sits on its slider: the same number, or counted from the
// other end for a range that runs down (which also gives the step at a position). Nothing for a range
// without a count of steps or a place outside 32 bits.
std::optional<std::int32_t> RangeSliderPlace(std::uint16_t code, const PropertyDefinitionRange& range,
                                             std::int32_t index) {
  // Counting from the other end is its own inverse: with 10 steps, step 3 sits at position 7 and
  // position 7 gives step 3. That is why one function serves both directions.
  if (!RangeRunsDown(code)) return index;
  const auto steps = RangeSteps(range);
  if (!steps) return std::nullopt;
  return Narrow(static_cast<std::int64_t>(*steps) - index);
}

// Positions of a range slider that get names: a camera could describe billions of steps.
constexpr std::int64_t kMaxNamedPositions = 4096;

// What a combo box item or a slider position shows for a value of the property `code`: its name from the
// definitions, else the value told by its meaning ("f/2.8", "шаг зума 3").
std::u16string DisplayName(std::uint16_t code, const PropertyValue& value) {
  return platform::WideToUtf16(ShownText(code, value));
}

// The message carries the count and a pointer into the caller's vector, which is a local or a
// temporary and does not outlive the fill. An empty vector sends a count of 0, which is how names
// are taken away.
void SetValueNames(HWND slider, const std::vector<std::u16string>& names) {
  SendMessage(slider, platform::TBM_SETVALUENAMES, names.size(), reinterpret_cast<LPARAM>(names.data()));
}

// The value at a position of a range, in the minimum's type.
PropertyValue RangeValue(const PropertyDefinitionRange& range, std::int64_t position) {
  // A minimum of 100 with a step of 50 gives 250 at position 3. For positions from 0 to RangeSteps
  // the number lies between minimum and maximum, so the cast back to 32 bits below loses nothing.
  const std::int64_t number = range.m_min.AsInteger() + position * static_cast<std::int64_t>(range.m_step.AsInteger());
  PropertyValue value = range.m_min.Clone();
  value.SetFromInteger(range.m_min.Type(), static_cast<std::int32_t>(number), range.m_min.Name());
  return value;
}

void SetSliderRange(HWND slider, std::int32_t maximum) {
  // The limits are set without a redraw; the TBM_SETPOS that ends a successful fill asks for one.
  SendMessage(slider, platform::TBM_SETRANGEMIN, kFalse, 0);
  SendMessage(slider, platform::TBM_SETRANGEMAX, kFalse, maximum);
  // Page and line moves both go one position, so keyboard and channel clicks reach each value in
  // turn.
  SendMessage(slider, platform::TBM_SETPAGESIZE, 0, 1);
  SendMessage(slider, platform::TBM_SETLINESIZE, 0, 1);
}

bool FillComboBox(HWND combo, std::uint16_t code, const PropertyDefinitionEnum& list, const PropertyValue& current) {
  if (combo == nullptr) return false;
  // Enabled first, because an earlier failed fill may have left the control disabled.
  platform::EnableWindow(combo, true);
  SendMessage(combo, platform::CB_RESETCONTENT, 0, 0);
  if (list.m_availProps.empty()) {
    platform::EnableWindow(combo, false);
    return false;
  }
  for (std::size_t i = 0; i < list.m_availProps.size(); ++i) {
    const PropertyValue& value = list.m_availProps[i];
    const std::u16string name = DisplayName(code, value);
    const LRESULT item = SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The list index travels with the item, and ChosenValue reads it back from there instead of
    // relying on the item's place.
    SendMessage(combo, platform::CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    if (PropertyValue::Matches(value, current))
      SendMessage(combo, platform::CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
  return true;
}

bool FillSliderFromList(HWND slider, std::uint16_t code, const PropertyDefinitionEnum& definition,
                        const PropertyValue& current) {
  if (slider == nullptr) return false;
  platform::EnableWindow(slider, true);
  const std::vector<PropertyValue>& list = definition.m_availProps;
  const std::size_t count = list.size();
  // A single value leaves nothing to slide between, and the last position has to fit the 32-bit
  // maximum.
  if (count < 2 || count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    SetValueNames(slider, {});
    platform::EnableWindow(slider, false);
    return false;
  }
  SetSliderRange(slider, static_cast<std::int32_t>(count - 1));
  const std::vector<std::size_t> order = SliderPositions(code, list);
  std::vector<std::u16string> names;
  names.reserve(count);
  for (const std::size_t index : order) names.push_back(DisplayName(code, list[index]));
  SetValueNames(slider, names);
  // When nothing matches, the position is the count, one past the maximum, and a standard trackbar
  // then stops at its last position.
  SendMessage(slider, platform::TBM_SETPOS, kTrue, static_cast<LPARAM>(SliderPositionOf(order, list, current)));
  return true;
}

bool FillSliderFromRange(HWND slider, std::uint16_t code, const PropertyDefinitionRange& range,
                         const PropertyValue& current) {
  if (slider == nullptr) return false;
  platform::EnableWindow(slider, true);
  const auto steps = RangeSteps(range);
  const auto index = RangePosition(range, current);
  // No position results from a step of 0 or a place outside 32 bits; both end in the disabled
  // state below.
  const auto position = index ? RangeSliderPlace(code, range, *index) : std::nullopt;
  // The count of steps is one less than the count of values, so 1 step means two values. A maximum
  // below the minimum with a positive step gives 0 or a negative count and is turned away here
  // too.
  if (!steps || !position || *steps <= 1) {  // a range of two values, or none, is not offered
    SetValueNames(slider, {});
    platform::EnableWindow(slider, false);
    return false;
  }
  SetSliderRange(slider, *steps);
  std::vector<std::u16string> names;
  // Longer ranges still work as sliders; they send an empty name list, which also clears names
  // left from an earlier fill.
  if (*steps < kMaxNamedPositions) {
    const bool down = RangeRunsDown(code);
    // Both ends are included: 10 steps make 11 names. On a range that runs down, position 0 gets
    // the name of step 10.
    for (std::int64_t p = 0; p <= *steps; ++p)
      names.push_back(DisplayName(code, RangeValue(range, down ? *steps - p : p)));
  }
  SetValueNames(slider, names);
  SendMessage(slider, platform::TBM_SETPOS, kTrue, *position);
  return true;
}

}  // namespace

std::optional<std::int32_t> RangeSteps(const PropertyDefinitionRange& range) {
  const std::int64_t step = range.m_step.AsInteger();
  if (step == 0) return std::nullopt;
  // The subtraction is done in 64 bits because the span of two 32-bit limits may not fit in 32.
  // From 10 to 25 by 4 is 15 / 4 = 3 steps, so the positions show 10, 14, 18 and 22, and 25 itself
  // is not reachable.
  return Narrow((static_cast<std::int64_t>(range.m_max.AsInteger()) - range.m_min.AsInteger()) / step);
}

std::optional<std::int32_t> RangePosition(const PropertyDefinitionRange& range, const PropertyValue& value) {
  const std::int64_t step = range.m_step.AsInteger();
  if (step == 0) return std::nullopt;
  // A value between steps falls to the one nearer the minimum: with minimum 10 and step 4, 17
  // gives 7 / 4 = 1, shown as 14. The result is not limited to the range, so a value of 5 gives
  // -1.
  return Narrow((static_cast<std::int64_t>(value.AsInteger()) - range.m_min.AsInteger()) / step);
}

bool FillBoundControl(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
                      const PropertyValue& current, std::uint16_t code) {
  if (controlKind == kComboBoxControl) {
    // Kind 1 is a definition with a list and kind 2 one with a range; the static_casts below
    // depend on this test.
    if (definition.Kind() != 1) return false;
    return FillComboBox(control, code, static_cast<const PropertyDefinitionEnum&>(definition), current);
  }
  if (controlKind == kSliderControl) {
    if (definition.Kind() == 1)
      return FillSliderFromList(control, code, static_cast<const PropertyDefinitionEnum&>(definition), current);
    if (definition.Kind() == 2)
      return FillSliderFromRange(control, code, static_cast<const PropertyDefinitionRange&>(definition), current);
    return false;
  }
  return true;
}

std::optional<PropertyValue> ChosenValue(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
                                         const PropertyValue& current, std::uint16_t code) {
  if (controlKind == kComboBoxControl) {
    if (definition.Kind() != 1 || control == nullptr) return std::nullopt;
    const LRESULT item = SendMessage(control, platform::CB_GETCURSEL, 0, 0);
    // With no selection the item is -1, the standard combo box answers the data request with -1 as
    // well, and ListEntry turns that into no value.
    return ListEntry(definition, SendMessage(control, platform::CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  }
  if (controlKind != kSliderControl || control == nullptr) return std::nullopt;
  const LRESULT position = SendMessage(control, platform::TBM_GETPOS, 0, 0);
  if (definition.Kind() == 1) return SliderEntry(code, definition, position);
  if (definition.Kind() != 2) return current.Clone();
  const auto& range = static_cast<const PropertyDefinitionRange&>(definition);
  const auto steps = RangeSteps(range);
  // The last position equals the step count, so it is allowed. Passing this check also means the
  // position fits the 32-bit cast below.
  if (!steps || position < 0 || position > *steps) return std::nullopt;
  const auto index = RangeSliderPlace(code, range, static_cast<std::int32_t>(position));
  if (!index) return std::nullopt;
  return RangeValue(range, *index);
}

bool ShowValue(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
               const PropertyValue& current, std::uint16_t code) {
  if (controlKind == kComboBoxControl) {
    if (definition.Kind() != 1 || control == nullptr) return false;
    // The list index is used directly as the item index, which holds only while the box keeps its
    // items in the order added. For a value not in the list the index is the count, and a standard
    // combo box clears its selection on such an index.
    SendMessage(control, platform::CB_SETCURSEL, static_cast<WPARAM>(PositionIn(ListOf(definition), current)), 0);
    return true;
  }
  if (controlKind != kSliderControl || control == nullptr) return false;
  std::optional<std::int32_t> position;
  if (definition.Kind() == 1) {
    const auto& list = ListOf(definition);
    position = static_cast<std::int32_t>(SliderPositionOf(SliderPositions(code, list), list, current));
  } else if (definition.Kind() == 2) {
    const auto& range = static_cast<const PropertyDefinitionRange&>(definition);
    const auto index = RangePosition(range, current);
    position = index ? RangeSliderPlace(code, range, *index) : std::nullopt;
    if (!position) return false;
  } else {
    // A definition with neither list nor range gives no position to move to, so the slider stays
    // where it is and the call counts as done.
    return true;
  }
  SendMessage(control, platform::TBM_SETPOS, kTrue, *position);
  return true;
}

}  // namespace camera
