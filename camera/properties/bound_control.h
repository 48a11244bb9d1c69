#pragma once
// What the property manager does to a bound combo box or slider, through window messages: fill it from a
// definition, read the user's choice back as a value, move it to a value. The controls answer as the
// standard combo box and trackbar do; their items are kept in the order added. A combo box lists the
// values in the camera's order; a slider's positions run as the meaning of the property `code` orders its
// values (slider_order.h), so the three calls for one slider take the same code.

#include <cstdint>
#include <optional>

#include "platform/win_types.h"
#include "properties/property_definition.h"
#include "properties/property_value.h"

namespace camera {

inline constexpr std::int32_t kComboBoxControl = 1;
inline constexpr std::int32_t kSliderControl = 2;

// Fills the control from the definition of the property `code` and marks `current`: a combo box from an
// enumeration, a slider from an enumeration or a range. Each item, and each position of a slider
// (TBM_SETVALUENAMES), shows the value's name, else the value told by the meaning of `code` (ShownText; 0,
// a code of no meaning: the number itself); a failed fill takes a slider's names away. False when the
// control was not filled (a failed fill disables it); true, untouched, for a control kind other than combo
// box and slider.
bool FillBoundControl(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
                      const PropertyValue& current, std::uint16_t code = 0);

// The value the control's choice stands for, as an independent value; nothing when the choice is outside
// the definition's list or range, or the control and definition do not fit together. A slider bound to a
// plain definition stands for `current`.
std::optional<PropertyValue> ChosenValue(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
                                         const PropertyValue& current, std::uint16_t code = 0);

// Selects `current` in a combo box (no selection when it is not in the list) or moves a slider to it. False
// when the control and definition do not fit together or the range cannot place it.
bool ShowValue(std::int32_t controlKind, HWND control, const PropertyDefinition& definition,
               const PropertyValue& current, std::uint16_t code = 0);

// The steps of a range: (maximum - minimum) / step, and the step of a value, (value - minimum) / step,
// divided as signed 32-bit numbers truncating toward zero (a slider's positions, counted from its other end
// for a range that runs down). Nothing for a step of 0 or a count outside 32 bits.
std::optional<std::int32_t> RangeSteps(const PropertyDefinitionRange& range);
std::optional<std::int32_t> RangePosition(const PropertyDefinitionRange& range, const PropertyValue& value);

}  // namespace camera
