#pragma once
// Reads the definitions file ("props.xml") with expat: exactly the layout its writer produces, which is the
// XML of a Boost.Serialization archive as stored files have it, and nothing else. A file comes from other
// people (definitions are shared between users of the same camera model), so every element, attribute and
// number is checked, and a refused file names the reason and its line.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "properties/def_map.h"

namespace camera {

class DefinitionsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far above any real file (the shipped one has 20 KB), and small enough that no part of a hostile file
// becomes a large allocation.
inline constexpr std::size_t kMaxDefinitionsFileBytes = 16 * 1024 * 1024;
inline constexpr std::string_view kDefinitionsFileTooLarge = "the file is larger than 16 MiB";
static_assert(kMaxDefinitionsFileBytes == 16u << 20, "the reason names the limit");

// Reads a whole file into `definitions`, or throws DefinitionsFileError. The map is emptied where the
// file's map begins and takes each definition once it has been read whole, so after a failure it holds the
// definitions read before.
void ReadDefinitionsText(std::string_view text, DefinitionMap& definitions);

}  // namespace camera
