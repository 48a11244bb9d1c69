#pragma once
// The About box: the program's icon, name and version, and OK.

#include <QDialog>

namespace lum::ui {

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace lum::ui
