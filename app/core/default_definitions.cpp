/*
 * Supplies a missing definitions file from the first default found, copying under a temporary name
 * so that an interrupted copy leaves nothing partial under the final one.
 */
#include "core/default_definitions.h"

#include <system_error>

namespace lum {

namespace fs = std::filesystem;

std::vector<fs::path> DefaultDefinitionsCandidates(const fs::path& executableFolder) {
  if (executableFolder.empty()) return {};
  // For an executable in /usr/bin these are /usr/bin itself and then /usr/share/lum.
  return {executableFolder / kDefinitionsFileName,
          executableFolder.parent_path() / "share" / "lum" / kDefinitionsFileName};
}

DefinitionsCopy EnsureDefinitionsFile(const fs::path& programFolder, const std::vector<fs::path>& candidates) {
  std::error_code error;
  const fs::path target = programFolder / kDefinitionsFileName;
  if (fs::exists(target, error)) return DefinitionsCopy::AlreadyThere;
  for (const fs::path& candidate : candidates) {
    if (!fs::is_regular_file(candidate, error)) continue;
    if (fs::equivalent(candidate, target, error)) return DefinitionsCopy::AlreadyThere;
    // In the target's own folder, so that the rename stays on one file system.
    const fs::path temporary = programFolder / (std::string(kDefinitionsFileName) + ".tmp");
    fs::copy_file(candidate, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temporary, target, error);
    if (!error) return DefinitionsCopy::Copied;
    fs::remove(temporary, error);
    // A failed copy ends the search; later candidates are not tried.
    return DefinitionsCopy::Failed;
  }
  return DefinitionsCopy::NoDefault;
}

}  // namespace lum
