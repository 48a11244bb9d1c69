/*
 * Measures the list anew at each opening, so that items added or renamed since then count, and
 * refreshes their tooltips at the same time.
 */
#include "ui/wide_combo_box.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <algorithm>

namespace lum::ui {

WideComboBox::WideComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

int WideComboBox::PopupWidth() const {
  QAbstractItemView* list = view();
  int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  // The scroll bar takes room only when there are more items than the list shows at once.
  if (count() > maxVisibleItems()) width += list->verticalScrollBar()->sizeHint().width();
  return std::max(width, this->width());
}

void WideComboBox::showPopup() {
  for (int i = 0; i < count(); ++i) setItemData(i, itemText(i), Qt::ToolTipRole);
  view()->setMinimumWidth(PopupWidth());
  QComboBox::showPopup();
}

}  // namespace lum::ui
