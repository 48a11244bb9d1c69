#pragma once
// The order of a slider's positions over the values a camera offers: by what the values mean, so that
// moving right means more (catalog::SliderOrderOf), whatever order the camera lists them in. A PowerShot
// lists its compensation from +2 EV down to -2 EV; its slider runs from -2 EV up to +2 EV. The values stay
// exactly those the camera offers; only their places change.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "properties/property_value.h"

namespace camera {

// The list index of the value at each slider position: position p shows list[order[p]]. The values whose
// meaning gives them an amount are ordered among the places they hold in the list; the others (automatic
// ISO, a value the meaning cannot tell, every value of a property whose numbers are no amount) keep their
// place, so such a list keeps the camera's order.
std::vector<std::size_t> SliderPositions(std::uint16_t code, const std::vector<PropertyValue>& list);

// Whether a slider over a range of the property `code` runs from the maximum down to the minimum (a meaning
// whose smaller number is more, as an exposure time).
bool RangeRunsDown(std::uint16_t code);

}  // namespace camera
