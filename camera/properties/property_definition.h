#pragma once
// Property definitions: the display name and data type of a property and, for a list of values, the named
// values. The same classes hold what the definitions file says and what the property manager builds from a
// camera's description. The property code is not part of a definition: it is the key it is stored under.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "properties/property_value.h"

namespace camera {

class PropertyDefinition {
 public:
  virtual ~PropertyDefinition() = default;
  // 0 plain, 1 enumeration, 2 range.
  virtual std::int32_t Kind() const { return 0; }
  // Takes the value names from `fileDefinition` (null when there is none); see the derived classes.
  virtual bool AdoptNames(const PropertyDefinition* /*fileDefinition*/) { return false; }
  // An independent deep copy.
  virtual std::shared_ptr<PropertyDefinition> Clone() const { return std::make_shared<PropertyDefinition>(*this); }

  std::wstring m_name;
  std::int32_t m_dataType = 0;
};

class PropertyDefinitionEnum : public PropertyDefinition {
 public:
  std::int32_t Kind() const override { return 1; }
  // Keeps, in the camera's order, only the values the file's enumeration names, each under the name of the
  // first file entry that matches it. False, and nothing changes, unless the file's definition is an
  // enumeration.
  bool AdoptNames(const PropertyDefinition* fileDefinition) override;
  std::shared_ptr<PropertyDefinition> Clone() const override;

  std::vector<PropertyValue> m_availProps;
};

class PropertyDefinitionRange : public PropertyDefinition {
 public:
  std::int32_t Kind() const override { return 2; }
  // A range has no value names: nothing to take.
  bool AdoptNames(const PropertyDefinition* /*fileDefinition*/) override { return true; }
  std::shared_ptr<PropertyDefinition> Clone() const override;

  // Filled from a camera description only; the definitions file does not carry them.
  PropertyValue m_min;
  PropertyValue m_max;
  PropertyValue m_step;
};

// Raised inside the property manager when a camera description cannot become a definition.
class property_create_exception : public std::exception {
 public:
  const char* what() const noexcept override { return "creating property error"; }
};

}  // namespace camera
