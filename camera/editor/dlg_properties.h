#pragma once
// The definitions list: every definition with its code, name and kind, and the commands to add, edit and
// delete definitions and to load and save a definitions file. Works on the library's definitions through
// the host; closing it saves nothing.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "properties/editor_form.h"

class QPushButton;
class QTableWidget;

namespace camera {

class EditorServices;

class DlgProperties : public QDialog {
 public:
  // Control ids, also the widgets' object names.
  static constexpr int kId = 1000;
  static constexpr int kList = 1000;
  static constexpr int kAdd = 1004;
  static constexpr int kEdit = 1002;
  static constexpr int kDelete = 1003;
  static constexpr int kLoad = 1006;
  static constexpr int kSave = 1005;
  static constexpr int kExit = 2;

  DlgProperties(DefinitionsEditorHost& host, EditorServices& services, QWidget* parent = nullptr);

  // The file Load and Save start at: the program folder's definitions file, then the file chosen last.
  const QString& CurrentPath() const { return currentPath_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillDefinitionList();
  void UpdateButtons();
  // Codes of the selected rows, top to bottom.
  std::vector<std::uint16_t> SelectedCodes() const;
  void OnAdd();
  void OnEdit();
  void OnDeleteSelected();
  void OnLoadFile();
  void OnSaveFile();

  DefinitionsEditorHost& host_;
  EditorServices& services_;
  QTableWidget* list_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QString currentPath_;
};

}  // namespace camera
