#pragma once
// One definition: its code, name, kind, data type and, for an enumeration, the named values, one
// "value<tab>name" per line. OK stores it through the host when the check passes; otherwise the status
// line says what is wrong and the dialog stays open.

#include <QDialog>

#include <cstdint>
#include <optional>

#include "properties/editor_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace camera {

class DlgValues : public QDialog {
 public:
  static constexpr int kId = 1001;
  static constexpr int kName = 1007;
  static constexpr int kCode = 1008;
  static constexpr int kValues = 1009;
  static constexpr int kEnum = 1010;
  static constexpr int kRange = 1011;
  static constexpr int kDataType = 1012;
  static constexpr int kStatus = 1014;
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  // `editedCode`: the row being edited; nothing to add a definition.
  DlgValues(DefinitionsEditorHost& host, std::optional<std::uint16_t> editedCode, QWidget* parent = nullptr);

 private:
  void Show(const ValuesForm& form);
  ValuesForm Read() const;
  void OnKindClicked();
  void OnOk();

  DefinitionsEditorHost& host_;
  std::optional<std::uint16_t> editedCode_;
  QLineEdit* code_ = nullptr;
  QLineEdit* name_ = nullptr;
  QRadioButton* enum_ = nullptr;
  QRadioButton* range_ = nullptr;
  QComboBox* dataType_ = nullptr;
  QPlainTextEdit* values_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace camera
