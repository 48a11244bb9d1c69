#pragma once
// What the definitions editor asks of the desktop: the file dialogs and the error box. The editor binds
// them to Qt's; tests bind them to recorders.

#include <QString>

#include <optional>

class QWidget;

namespace camera {

class EditorServices {
 public:
  virtual ~EditorServices() = default;
  // The file the user chose in a save or an open dialog that starts at `initial`; nothing on Cancel.
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& initial) = 0;
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& initial) = 0;
  // A modal error box.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// Qt's file dialogs for XML files (default suffix xml, a question before overwriting) and message box.
class QtEditorServices final : public EditorServices {
 public:
  std::optional<QString> SaveFileName(QWidget* parent, const QString& initial) override;
  std::optional<QString> OpenFileName(QWidget* parent, const QString& initial) override;
  void ShowError(QWidget* parent, const QString& text) override;
};

// The caption of the editor's main dialog and of its error boxes.
inline constexpr const char* kEditorCaption = "Edit camera properties...";
// Object names of the file dialog and the error box, by which tests find them.
inline constexpr const char* kEditorFileDialogName = "definitions file";
inline constexpr const char* kEditorErrorBoxName = "definitions error";

}  // namespace camera
