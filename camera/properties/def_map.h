#pragma once
// The process-wide property definitions, `defMap`: loaded once from the definitions file in the program
// folder, shared by the property managers of all cameras, changed in place by the definitions editor.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/mutex.h"
#include "properties/property_definition.h"

namespace camera {

using DefinitionMap = std::map<std::uint16_t, std::shared_ptr<PropertyDefinition>>;

// The map behind one lock. Binding and reloading read it from the user-interface thread and from the SDK's
// event thread while the editor may change it, so the lock guards the map and the definitions in it:
// readers take independent copies, writers change it inside Edit. Nothing sends a window message while
// holding the lock, so no thread can wait on it for long.
class DefinitionStore {
 public:
  // A deep copy of the definition stored for `code`; null when there is none.
  std::shared_ptr<PropertyDefinition> Find(std::uint16_t code) const;
  // Deep copies of all definitions.
  DefinitionMap Snapshot() const;
  // Runs `change` with the map under the lock (reading a file into it, the editor's changes).
  template <typename Change>
  decltype(auto) Edit(Change&& change) {
    platform::MutexLock lock(mutex_);
    return change(map_);
  }

 private:
  mutable platform::Mutex mutex_;
  DefinitionMap map_ LUM_GUARDED_BY(mutex_);
};

extern DefinitionStore defMap;

// The definitions file of the program folder: $LUM_HOME when it is set, else the folder of the running
// executable, then "props.xml".
std::filesystem::path DefinitionsFilePath();

// Loads DefinitionsFilePath() into defMap the first time it is called in the process; later calls do
// nothing, whether the first load succeeded or not.
void LoadDefinitions();

// The definition a camera's property is shown by: defMap's; for a standard property (0x5000-0x5FFF) when
// defMap holds none of the standard's at all (a definitions file written before LUM drove standard
// cameras), the built-in one, so that such a camera's settings show without the user's file changing. Null
// when neither defines it.
std::shared_ptr<PropertyDefinition> DefinitionOf(std::uint16_t code);
// The codes DefinitionOf defines, ascending.
std::vector<std::uint16_t> DefinedCodes();

// One load of `file` into defMap with its log entries: the information entry, and an error entry when the
// file cannot be read (defMap then keeps the definitions read before the failure). Returns whether it was
// read.
bool LoadDefinitionsFrom(const std::filesystem::path& file);

}  // namespace camera
