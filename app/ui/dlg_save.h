#pragma once
// The save parameters page "Параметры сохранения" (template 114): whether every shot asks for a name, the
// save folder, the name prefix, the date parts in folder or file names, the format, and the automatic
// series. Below the template's controls: the counter's digits, the date's order (both kept in the per-user
// settings) and the name the next picture gets. The page shows a SavePageState and hands every user change
// to the state's rules; the Shoot command and the series read the state and take names from the page's
// FileNamer.

#include <QWidget>

#include <map>
#include <string>

#include "core/file_naming.h"
#include "core/save_page_state.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace lum {
class Services;
}

namespace lum::ui {

// The user's Pictures folder, else the home folder, with a trailing "/".
std::string DefaultSaveFolder();

class DlgSave : public QWidget {
 public:
  DlgSave(Services& services, QWidget* parent = nullptr, std::string folder = DefaultSaveFolder(),
          FileNamer namer = FileNamer());

  SavePageState& State() { return state_; }
  const SavePageState& State() const { return state_; }
  FileNamer& Namer() { return namer_; }
  // The preview of 2401: the name base with its extension.
  std::string Preview() const { return namer_.Preview(state_); }
  // Takes a stored state (a profile's) and re-derives the page from it: the save dialog rule, the series
  // values, the name base. A state read only in part (`complete` false) is shown as it is, with its name
  // base. The page keeps its naming options, which no profile holds.
  void LoadState(const SavePageState& stored, bool complete = true);
  // Composes the name base and shows the state in the controls.
  void Refresh();
  // Shows the name the next picture gets, as it is now (after a shot, the counter has moved on).
  void ShowNextName();

  QWidget* Control(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildNamingControls();
  void OnNamingChosen();
  void OnBracketingChosen();
  void ShowState();
  void OnClicked(int id);
  void OnTextEdited(int id, const std::string& text);
  void OnStep(int id, bool up);
  void ChooseFolder();
  int* CheckField(int id);

  Services& services_;
  SavePageState state_;
  FileNamer namer_;
  std::map<int, QWidget*> controls_;
  bool showing_ = false;  // the controls are being set from the state: their signals are not user changes
};

}  // namespace lum::ui
