#pragma once
// The library side of the definitions editor: the dialogs' requests carried out on defMap and its file,
// with the failures of Load and Save written to the library log.

#include "properties/editor_form.h"

namespace camera {

class DefMapEditorHost final : public DefinitionsEditorHost {
 public:
  std::vector<DefinitionRow> Rows() override;
  std::vector<DataTypeChoice> DataTypes() override;
  ValuesForm FormFor(std::uint16_t code) override;
  StoreOutcome Store(std::optional<std::uint16_t> editedCode, const ValuesForm& form) override;
  void Delete(const std::vector<std::uint16_t>& codes) override;
  FileOutcome Load(const std::string& path) override;
  FileOutcome Save(const std::string& path) override;
  std::string DefaultFile() override;
};

// Shows the editor over defMap: loads the editor library from the folder of this library on first use
// and runs it. When it cannot be loaded or cannot show a window, writes why to the log and returns.
void RunDefinitionsEditor();

}  // namespace camera
