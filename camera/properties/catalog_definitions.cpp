/*
 * Walks the catalog table row by row and builds one definition per property code: a list when some
 * value of the row has a name, a range with no limits set otherwise. Both kinds get their name and
 * type after the branch, through the shared base pointer.
 */
#include "properties/catalog_definitions.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "catalog/properties.h"
#include "platform/codepage.h"

namespace camera {

namespace {

bool Named(const catalog::Value& value) { return !std::string_view(value.name).empty(); }

}  // namespace

DefinitionMap CatalogDefinitions() {
  DefinitionMap map;
  for (const catalog::Property& row : catalog::kProperties) {
    if (row.name == nullptr) continue;
    const auto type = static_cast<std::int32_t>(row.type);
    std::shared_ptr<PropertyDefinition> definition;
    if (std::any_of(row.values.begin(), row.values.end(), Named)) {
      auto list = std::make_shared<PropertyDefinitionEnum>();
      for (const catalog::Value& value : row.values) {
        if (!Named(value)) continue;
        PropertyValue named;
        named.SetFromInteger(type, static_cast<std::int32_t>(value.number), platform::Utf8ToWide(value.name));
        list->m_availProps.push_back(named);
      }
      definition = list;
    } else {
      definition = std::make_shared<PropertyDefinitionRange>();
    }
    definition->m_name = platform::Utf8ToWide(row.name);
    definition->m_dataType = type;
    // Assignment rather than emplace: a later row with the same code replaces the earlier one.
    map[row.code] = definition;
  }
  return map;
}

}  // namespace camera
