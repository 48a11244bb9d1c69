#pragma once
// The profiles page "Профили" (template 115) of the settings window: the saved profiles in a list, a name
// field, Save (armed by a check box, only with a camera), Load and Delete of the selected profile, and the
// creation and modification times of the selected one. The files are the profile store's work; the page
// adds the questions, the name check and the enabling rules.

#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "platform/win_types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lum {
class ProfileStore;
class Services;
}  // namespace lum

namespace lum::ui {

class DlgProfiles : public QWidget {
 public:
  // `hasCamera` tells whether a camera is current.
  DlgProfiles(ProfileStore& store, Services& services, std::function<bool()> hasCamera, QWidget* parent = nullptr);

  // Opening the page: the list of profiles, then the enabling rules.
  void Initialise();

  void UpdateButtons();
  void OnSaveProfile();
  void OnLoadProfile();
  void OnDeleteProfile();
  void OnSelectProfile();

  QWidget* Control(int id) const;
  QListWidget* List() const { return list_; }

 private:
  void FillList();
  // The selected name; empty without a selection.
  QString SelectedName() const;
  void ClearDates();

  ProfileStore& store_;
  Services& services_;
  std::function<bool()> hasCamera_;
  std::map<int, QWidget*> controls_;
  QCheckBox* arm_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* delete_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* created_ = nullptr;
  QLabel* modified_ = nullptr;
  HWND listHandle_ = nullptr;
  bool filling_ = false;  // the list is being refilled: its selection changes are not the user's
};

}  // namespace lum::ui
