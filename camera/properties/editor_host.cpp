/*
 * Carries out the editor dialogs' requests on defMap. Reads and changes of the whole map run as
 * callbacks inside defMap.Edit, and the rules themselves come from the free functions of
 * editor_rules. Load and Save turn an exception into a logged message that is also handed back in
 * the outcome, so the dialogs get a result rather than a throw.
 */
#include "properties/editor_host.h"

#include <cerrno>
#include <exception>
#include <fstream>
#include <system_error>

#include "common/log_file.h"
#include "properties/def_map.h"
#include "properties/definitions_file.h"
#include "properties/editor_rules.h"

namespace camera {

std::vector<DefinitionRow> DefMapEditorHost::Rows() {
  return defMap.Edit([](const DefinitionMap& map) { return DefinitionRows(map); });
}

std::vector<DataTypeChoice> DefMapEditorHost::DataTypes() { return EditorDataTypes(); }

ValuesForm DefMapEditorHost::FormFor(std::uint16_t code) {
  // The shared pointer is held in a local so that the definition outlives the raw pointer passed
  // on below.
  const auto definition = defMap.Find(code);
  return camera::FormFor(definition.get(), code);
}

StoreOutcome DefMapEditorHost::Store(std::optional<std::uint16_t> editedCode, const ValuesForm& form) {
  // Check and store share one callback, so the definition looked up and the entry replaced belong
  // to the same map.
  return defMap.Edit([&](DefinitionMap& map) { return ValidateAndStore(form, editedCode, map); });
}

void DefMapEditorHost::Delete(const std::vector<std::uint16_t>& codes) {
  defMap.Edit([&](DefinitionMap& map) {
    for (const std::uint16_t code : codes) {
      if (code != 0) map.erase(code);  // a definition under code 0 is never deleted from the list
    }
  });
}

FileOutcome DefMapEditorHost::Load(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "stream error");
    // The file is read whole into a map of its own; only then does it replace the definitions.
    DefinitionMap read;
    ReadDefinitionsFrom(in, read);
    // After the swap `read` holds the old definitions, which are released when this function
    // leaves, after Edit has returned.
    defMap.Edit([&](DefinitionMap& map) { map.swap(read); });
    return {true, {}};
  } catch (const std::exception& failure) {
    const std::string message =
        "Can not load properties definitions from file: \"" + path + "\", Reason: " + failure.what();
    LogError(message);
    return {false, message};
  }
}

FileOutcome DefMapEditorHost::Save(const std::string& path) {
  try {
    WriteDefinitions(path);  // through a file beside it, renamed into place
    return {true, {}};
  } catch (const std::exception& failure) {
    const std::string message =
        "Can not save properties definitions to file: \"" + path + "\", Reason: " + failure.what();
    LogError(message);
    return {false, message};
  }
}

std::string DefMapEditorHost::DefaultFile() { return DefinitionsFilePath().string(); }

}  // namespace camera
