#pragma once
// The profiles page of the settings window. Its tab is in place; its controls come with the profile work.

#include <QWidget>

namespace lum::ui {

class DlgProfiles : public QWidget {
 public:
  explicit DlgProfiles(QWidget* parent = nullptr);
};

}  // namespace lum::ui
