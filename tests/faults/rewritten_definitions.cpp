// props.xml, saved as the definitions editor saves it (the editor host over the process's definitions)
// and read by the reader the library loads it with.

#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/default_definitions.h"
#include "faults/rewritten_file.h"
#include "properties/def_map.h"
#include "properties/definitions_file.h"
#include "properties/definitions_reader.h"
#include "properties/definitions_writer.h"
#include "properties/editor_host.h"

namespace lum::faults {
namespace {

using camera::DefinitionMap;

DefinitionMap ShippedDefinitions() {
  std::ifstream in(LUM_SOURCE_DIR "/camera/properties/props.xml", std::ios::binary);
  DefinitionMap definitions;
  camera::ReadDefinitionsFrom(in, definitions);
  return definitions;
}

// The shipped definitions, the same with one name made longer, and the first half of them.
std::vector<DefinitionMap> DefinitionVersions() {
  const DefinitionMap shipped = ShippedDefinitions();
  DefinitionMap renamed = shipped;
  const auto first = shipped.begin()->second->Clone();
  first->m_name += L", название подлиннее, чтобы файл стал длиннее";
  renamed[shipped.begin()->first] = first;
  DefinitionMap half(shipped.begin(), std::next(shipped.begin(), static_cast<std::ptrdiff_t>(shipped.size() / 2)));
  return {shipped, renamed, half};
}

class RewrittenDefinitions final : public RewrittenFile {
 public:
  explicit RewrittenDefinitions(const std::filesystem::path& programFolder)
      : path_(programFolder / kDefinitionsFileName), versions_(DefinitionVersions()) {
    for (const DefinitionMap& version : versions_) texts_.push_back(camera::DefinitionsText(version));
  }

  std::filesystem::path Path() const override { return path_; }
  std::size_t Versions() const override { return versions_.size(); }

  bool Write(std::size_t index) override {
    // The editor changes the process's definitions, then saves them.
    camera::defMap.Edit([&](DefinitionMap& map) { map = versions_.at(index); });
    return camera::DefMapEditorHost().Save(path_.string()).ok;
  }

  std::optional<std::size_t> HeldVersion(std::string& why) override {
    const auto bytes = ReadWholeFile(path_, camera::kMaxDefinitionsFileBytes);
    if (!bytes) {
      why = "props.xml cannot be read";
      return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    DefinitionMap loaded;
    try {
      std::istringstream in(text);
      camera::ReadDefinitionsFrom(in, loaded);
    } catch (const std::exception& failure) {
      why = std::string("props.xml does not load: ") + failure.what();
      return std::nullopt;
    }
    const std::string reloaded = camera::DefinitionsText(loaded);
    for (std::size_t index = 0; index < texts_.size(); ++index) {
      if (text == texts_[index] && reloaded == texts_[index]) return index;
    }
    why = "props.xml loads as none of the versions (" + std::to_string(text.size()) + " bytes)";
    return std::nullopt;
  }

  // The definitions file's own pattern: the name, a dot and mkstemp's six characters.
  bool IsTemporary(std::string_view name) const override {
    const std::string stem = path_.filename().string() + ".";
    return name.size() == stem.size() + 6 && name.starts_with(stem);
  }

 private:
  std::filesystem::path path_;
  std::vector<DefinitionMap> versions_;
  std::vector<std::string> texts_;  // each version as the program writes it
};

}  // namespace

std::unique_ptr<RewrittenFile> MakeRewrittenDefinitions(const std::filesystem::path& programFolder) {
  return std::make_unique<RewrittenDefinitions>(programFolder);
}

}  // namespace lum::faults
