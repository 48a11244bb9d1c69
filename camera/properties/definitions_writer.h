#pragma once
// Writes the definitions map as the definitions file ("props.xml"): the XML layout of a Boost.Serialization
// archive of version 4, byte for byte as stored files have it. Names and data texts are code page 1251
// bytes under the file's UTF-8 declaration.

#include <string>

#include "properties/def_map.h"

namespace camera {

// The whole file text, ending with a single line break.
std::string DefinitionsText(const DefinitionMap& definitions);

}  // namespace camera
