#include "ui/dlg_props.h"

#include <QTabBar>
#include <QTabWidget>

#include "core/resource_ids.h"
#include "ui/dialog_units.h"
#include "ui/tr.h"

namespace lum::ui {

DlgProps::DlgProps(QWidget* owner) : QDialog(owner) {
  setObjectName(QString::number(id::kSettingsDialog));
  setWindowTitle(Tr(LUM_TEXT("Настройки")));
  const DialogUnits du(font());
  setFixedSize(du.Size(216, 332));  // no sizing frame; the save page's names and bracketing below its template
  tabs_ = new QTabWidget(this);
  tabs_->setTabPosition(QTabWidget::North);
  tabs_->setDocumentMode(false);
  // Tab labels a point smaller than the pages' text, so the three captions fit the template's width.
  QFont tabFont = tabs_->tabBar()->font();
  if (tabFont.pointSizeF() > 0) tabFont.setPointSizeF(tabFont.pointSizeF() - 1);
  tabs_->tabBar()->setFont(tabFont);
  tabs_->setGeometry(rect());
}

QWidget* DlgProps::Container() const { return tabs_; }

void DlgProps::AddPage(QWidget* page) { tabs_->addTab(page, page->windowTitle()); }

bool DlgProps::SelectPage(QWidget* page) {
  const int index = tabs_->indexOf(page);
  if (index < 0) return false;
  tabs_->setCurrentIndex(index);
  return true;
}

QWidget* DlgProps::SelectedPage() const { return tabs_->currentWidget(); }

}  // namespace lum::ui
