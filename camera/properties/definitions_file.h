#pragma once
// The definitions file ("props.xml"): the Boost XML archive of the definitions map, with archive version 4
// in the root element as every existing file carries it, names in code page 1251, and one line break after
// the root's end tag. Reading accepts any archive version Boost reads, and CR LF line ends.

#include <filesystem>
#include <istream>
#include <ostream>

#include "properties/def_map.h"

void WriteDefinitionsTo(std::ostream& out, const DefinitionMap& definitions);
// Replaces `definitions`; throws on failure, leaving `definitions` as the archive left it.
void ReadDefinitionsFrom(std::istream& in, DefinitionMap& definitions);

// defMap to a file, written beside it first and then renamed into place, so a failed write leaves the old
// file whole. Throws the stream's or the archive's exception.
void WriteDefinitions(const std::filesystem::path& file);
// defMap replaced from a file. Throws the stream's or the archive's exception; defMap then holds what the
// archive had read.
void ReadDefinitions(const std::filesystem::path& file);
