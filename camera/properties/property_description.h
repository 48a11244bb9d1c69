#pragma once
// A camera's description of one property (the PTP DevicePropDesc dataset), read into the values and the
// definition the property manager works with:
//
//   offset 0 code (u16), 2 data type (u16), 4 get/set (u8), 5 factory default value, then the current
//   value, the form flag (u8: 1 range, 2 enumeration) and the form: minimum, maximum, step; or a u16 count
//   and that many values. A numeric value takes its type's width; a string is a u8 count n and n UTF-16
//   code units.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "properties/property_definition.h"
#include "properties/property_value.h"
#include "prsdk/prsdk.h"

namespace camera {

struct PropertyDescription {
  std::int32_t dataType = 0;
  PropertyValue factoryDefault;
  PropertyValue current;
  bool settable = true;  // the description's get/set flag: false for a value the camera only reports
  // A range or an enumeration with unnamed values; null when the form is neither.
  std::shared_ptr<PropertyDefinition> definition;
};

// Nothing when the bytes end before the form flag or inside the form, or when the data type is not one a
// value can take: a description is used whole or not at all.
std::optional<PropertyDescription> ParseDescription(std::span<const std::uint8_t> bytes);

// The definition a description gives; null when it gives none.
std::shared_ptr<PropertyDefinition> BuildDefinition(std::span<const std::uint8_t> bytes);

// Asks the camera for the description of `code` (a size query, then the bytes). Throws
// property_create_exception when either call fails or the description gives no definition.
PropertyDescription DescribeProperty(prHandle camera, std::uint16_t code);

}  // namespace camera
