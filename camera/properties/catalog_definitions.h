#pragma once
// The default property definitions, built from the table of the camera properties: the shipped props.xml is
// this map as the definitions file writes it.

#include "properties/def_map.h"

namespace camera {

// A list of the named values, in the table's order, for every property the table names with values; a
// range for one it names without.
DefinitionMap CatalogDefinitions();

}  // namespace camera
