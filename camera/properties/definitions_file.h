#pragma once
// The definitions file ("props.xml"): the definitions map in the XML layout of a Boost.Serialization
// archive of version 4, as every stored file has it, with names in code page 1251 and one line break after
// the root's end tag. Reading accepts exactly that layout (and CR LF line ends) and refuses anything else
// with the reason; see definitions_reader.h.

#include <filesystem>
#include <istream>
#include <ostream>

#include "properties/def_map.h"

namespace camera {

void WriteDefinitionsTo(std::ostream& out, const DefinitionMap& definitions);
// Replaces `definitions`; throws on failure (DefinitionsFileError for a malformed file, a stream error for
// an unreadable one), leaving in `definitions` the definitions read before the failure.
void ReadDefinitionsFrom(std::istream& in, DefinitionMap& definitions);

// defMap to a file, written beside it first and then renamed into place, so a failed write leaves the old
// file whole. Throws std::system_error.
void WriteDefinitions(const std::filesystem::path& file);
// defMap replaced from a file, as ReadDefinitionsFrom; a file that cannot be opened throws "stream error"
// with the system's reason.
void ReadDefinitions(const std::filesystem::path& file);

}  // namespace camera
