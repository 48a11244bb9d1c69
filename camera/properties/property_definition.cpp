#include "properties/property_definition.h"

namespace camera {

bool PropertyDefinitionEnum::AdoptNames(const PropertyDefinition* fileDefinition) {
  const auto* named = dynamic_cast<const PropertyDefinitionEnum*>(fileDefinition);
  if (named == nullptr || named->Kind() != 1) return false;
  std::vector<PropertyValue> adopted;
  for (const PropertyValue& offered : m_availProps) {
    for (const PropertyValue& entry : named->m_availProps) {
      if (!PropertyValue::Matches(offered, entry)) continue;
      // The camera's own bytes and type travel back to it; the file only lends the name, so a file entry
      // of another width (prUInt16 for a prUInt8 property) cannot make the camera refuse the value.
      PropertyValue value = offered.Clone();
      value.SetName(entry.Name());
      adopted.push_back(value);
      break;
    }
  }
  m_availProps = std::move(adopted);
  return true;
}

std::shared_ptr<PropertyDefinition> PropertyDefinitionEnum::Clone() const {
  auto copy = std::make_shared<PropertyDefinitionEnum>();
  copy->m_name = m_name;
  copy->m_dataType = m_dataType;
  for (const PropertyValue& value : m_availProps) copy->m_availProps.push_back(value.Clone());
  return copy;
}

std::shared_ptr<PropertyDefinition> PropertyDefinitionRange::Clone() const {
  auto copy = std::make_shared<PropertyDefinitionRange>();
  copy->m_name = m_name;
  copy->m_dataType = m_dataType;
  copy->m_min = m_min.Clone();
  copy->m_max = m_max.Clone();
  copy->m_step = m_step.Clone();
  return copy;
}

}  // namespace camera
