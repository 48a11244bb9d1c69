#pragma once
// props.xml, the camera property definitions, lives in the program folder. The program ships a default
// copy beside itself (a build tree) or in its share folder (an installed program) and puts it into the
// program folder when that has none, so the camera library always finds one.

#include <filesystem>
#include <vector>

namespace lum {

inline constexpr const char* kDefinitionsFileName = "props.xml";

// Where the default copy may be, in order: beside the executable, then <prefix>/share/lum.
std::vector<std::filesystem::path> DefaultDefinitionsCandidates(const std::filesystem::path& executableFolder);

enum class DefinitionsCopy { AlreadyThere, Copied, NoDefault, Failed };

// Copies the first existing candidate into the program folder unless the folder already has props.xml.
// Never overwrites: the user's edited definitions stay. The copy goes through a temporary file and a
// rename, so a failed copy leaves no partial props.xml behind.
DefinitionsCopy EnsureDefinitionsFile(const std::filesystem::path& programFolder,
                                      const std::vector<std::filesystem::path>& candidates);

}  // namespace lum
