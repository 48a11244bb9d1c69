#pragma once
// The profiles page and the save parameters page of the settings window. Their tabs are in place; their
// controls come with the profile and saving work.

#include <QWidget>

namespace lum::ui {

class DlgProfiles : public QWidget {
 public:
  explicit DlgProfiles(QWidget* parent = nullptr);
};

class DlgSave : public QWidget {
 public:
  explicit DlgSave(QWidget* parent = nullptr);
};

}  // namespace lum::ui
