#pragma once
// The folder chooser: a tree of the folders on the computer, and below it a "Folder &name:" row with a
// combo that remembers the folders chosen before (the per-user settings section "FolderHistory", keys
// Folder0000 on and "Folder", at most 50 entries, folders that no longer exist left out). OK takes the
// folder the combo names, when it exists.

#include <QDialog>
#include <QString>

#include <memory>

#include "core/folder_history.h"

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace lum {
class Services;
class SettingsStore;
}  // namespace lum

namespace lum::ui {

class DlgFolderChooser : public QDialog {
 public:
  // `store` keeps the history and `services` shows the messages; both outlive the dialog.
  DlgFolderChooser(const QString& initialFolder, SettingsStore& store, Services& services, QWidget* parent = nullptr);
  ~DlgFolderChooser() override;

  // Empty: "Select Folder".
  void SetTitle(const QString& title);
  // After OK: the chosen folder.
  const QString& Path() const { return path_; }

  QComboBox* Combo() const { return combo_; }
  QTreeView* Tree() const { return tree_; }
  const FolderHistory& History() const { return history_; }
  // OK (1003): the combo's folder when it exists, else the message and the dialog stays open.
  void Accept();

 private:
  void ShowFolder(const QString& folder);
  void OnFolderSelected();
  void OnHistoryPicked(int index);

  SettingsStore& store_;
  Services& services_;
  FolderHistory history_;
  QFileSystemModel* model_ = nullptr;
  QTreeView* tree_ = nullptr;
  QComboBox* combo_ = nullptr;
  QString path_;
};

}  // namespace lum::ui
