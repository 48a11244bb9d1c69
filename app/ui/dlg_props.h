#pragma once
// The settings window "Настройки": a modeless window owned by the main window that holds the pages on
// tabs. Closing it only hides it.

#include <QDialog>

class QTabWidget;

namespace lum::ui {

class DlgProps : public QDialog {
 public:
  explicit DlgProps(QWidget* owner);

  // The parent for pages before they are added.
  QWidget* Container() const;
  // Appends a tab labelled with the page's caption; the first page added is the selected one.
  void AddPage(QWidget* page);
  // Selects the tab of `page`; false when the page is not on a tab.
  bool SelectPage(QWidget* page);
  QWidget* SelectedPage() const;
  QTabWidget* Tabs() const { return tabs_; }

 private:
  QTabWidget* tabs_;
};

}  // namespace lum::ui
