#pragma once
// The definitions map as a Boost.Serialization XML archive: Boost fixes the element names, their order and
// the class attributes. Names and data texts travel as code page 1251 byte strings.

#include <istream>
#include <string>

#include "properties/def_map.h"

// The archive text exactly as Boost writes it (its own archive version in the root, its own ending).
std::string ArchiveDefinitions(const DefinitionMap& definitions);

// Reads the map from an archive of any version Boost reads, replacing `definitions`. Throws the archive's
// or the stream's exception; `definitions` then holds what the archive had read.
void UnarchiveDefinitions(std::istream& in, DefinitionMap& definitions);
