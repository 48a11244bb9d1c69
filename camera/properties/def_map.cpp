/*
 * Hands out property definitions as deep copies of one locked map, so callers can use them without
 * holding the lock. Lookups try that map first and turn to the built-in catalog only for standard
 * codes. A lookup never triggers loading: until LoadDefinitions or an edit has filled the map,
 * only standard codes are defined.
 */
#include "properties/def_map.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "common/log_file.h"
#include "platform/mutex.h"
#include "properties/catalog_definitions.h"
#include "properties/definitions_file.h"

namespace camera {

DefinitionStore defMap;

std::shared_ptr<PropertyDefinition> DefinitionStore::Find(std::uint16_t code) const {
  platform::MutexLock lock(mutex_);
  const auto found = map_.find(code);
  // A code can be present with a null definition; it is treated as absent.
  if (found == map_.end() || !found->second) return nullptr;
  return found->second->Clone();
}

DefinitionMap DefinitionStore::Snapshot() const {
  platform::MutexLock lock(mutex_);
  DefinitionMap copy;
  // Null entries keep their key in the copy, so they still count when StandardFallback looks for
  // standard codes.
  for (const auto& [code, definition] : map_) copy.emplace(code, definition ? definition->Clone() : nullptr);
  return copy;
}

std::filesystem::path DefinitionsFilePath() {
  const char* home = std::getenv("LUM_HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / "props.xml";
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the path is just "props.xml", relative to the working directory.
  return (error ? std::filesystem::path() : executable.parent_path()) / "props.xml";
}

void LoadDefinitions() {
  // The loaded flag: the file is read once per process, and later callers wait until that read is done.
  static platform::Mutex loadMutex;
  static bool loaded LUM_GUARDED_BY(loadMutex) = false;
  // Held during the whole read, which is what makes later callers wait.
  platform::MutexLock lock(loadMutex);
  if (loaded) return;
  LoadDefinitionsFrom(DefinitionsFilePath());
  loaded = true;
}

namespace {

bool IsStandardCode(std::uint16_t code) { return code >= 0x5000 && code < 0x6000; }

// The built-in definitions of the standard's properties, when defMap has none of them.
DefinitionMap StandardFallback() {
  const DefinitionMap map = defMap.Snapshot();
  // One standard code in the map switches the whole fallback off: with only 0x5001 stored, 0x5005
  // stays undefined.
  if (std::any_of(map.begin(), map.end(), [](const auto& entry) { return IsStandardCode(entry.first); })) return {};
  DefinitionMap fallback;
  for (auto& [code, definition] : CatalogDefinitions()) {
    if (IsStandardCode(code)) fallback.emplace(code, definition);
  }
  return fallback;
}

}  // namespace

std::shared_ptr<PropertyDefinition> DefinitionOf(std::uint16_t code) {
  if (auto definition = defMap.Find(code)) return definition;
  // Leaves before the costly part, since the fallback copies the map and builds the catalog on
  // each call.
  if (!IsStandardCode(code)) return nullptr;
  auto fallback = StandardFallback();
  const auto found = fallback.find(code);
  return found == fallback.end() ? nullptr : found->second;
}

std::vector<std::uint16_t> DefinedCodes() {
  DefinitionMap map = defMap.Snapshot();
  // merge keeps entries already present, and the fallback is empty whenever the map has a standard
  // code, so no stored definition is replaced.
  map.merge(StandardFallback());
  std::vector<std::uint16_t> codes;
  for (const auto& [code, definition] : map) {
    // Skipping null entries keeps this list in step with DefinitionOf, which returns null for
    // them.
    if (definition) codes.push_back(code);
  }
  return codes;
}

bool LoadDefinitionsFrom(const std::filesystem::path& file) {
  LogInfo("Loading properties definitions from file: \"" + file.string() + "\"");
  try {
    ReadDefinitions(file);
    return true;
  } catch (const std::exception& failure) {
    LogError("Can not load properties definitions from file: \"" + file.string() + "\", Reason: " + failure.what());
    return false;
  }
}

}  // namespace camera
