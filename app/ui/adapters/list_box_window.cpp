/*
 * Translates list box messages into calls on a QListWidget, through a ListItems made for each
 * message and the rules in AnswerListMessage. The adapter adds what the widget does differently:
 * item ownership, and a current row that is separate from the selection.
 */
#include "ui/adapters/list_box_window.h"

#include <QListWidget>

#include "ui/adapters/list_rules.h"
#include "ui/adapters/widget_window.h"

namespace lum::ui {

namespace {

class ListItems final : public ListItemsAccess {
 public:
  explicit ListItems(QListWidget& list) : list_(list) {}
  int Count() const override { return list_.count(); }
  void Insert(int at, const QString& text) override { list_.insertItem(at, text); }
  // takeItem only detaches the item and hands over its ownership, so it must be deleted here.
  void Remove(int at) override { delete list_.takeItem(at); }
  void Clear() override { list_.clear(); }
  QString Text(int at) const override { return list_.item(at)->text(); }
  LRESULT Data(int at) const override { return static_cast<LRESULT>(list_.item(at)->data(Qt::UserRole).toLongLong()); }
  void SetData(int at, LRESULT data) override {
    list_.item(at)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  }
  // Qt can keep a current row that is not selected. Only a selected one counts: with row 2 current
  // but deselected the answer is -1.
  int Current() const override {
    const int row = list_.currentRow();
    return row >= 0 && list_.item(row)->isSelected() ? row : -1;
  }
  void SetCurrent(int at) override {
    if (at < 0) {
      // Selection and current row are separate in Qt, so both are reset.
      list_.clearSelection();
      list_.setCurrentRow(-1);
    } else {
      list_.setCurrentRow(at, QItemSelectionModel::ClearAndSelect);
    }
  }

 private:
  QListWidget& list_;
};

}  // namespace

ListBoxWindow::ListBoxWindow(QListWidget* list) : list_(list) {
  list->clear();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Sorting would move items away from the positions that the messages insert at and report.
  list->setSortingEnabled(false);
}

HWND ListBoxWindow::Register(QListWidget* list) {
  return RegisterWidgetWindow(list, std::make_shared<ListBoxWindow>(list));
}

LRESULT ListBoxWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!list_) return 0;
  ListItems items(*list_);
  bool handled = false;
  // The false leaves the selection alone when a selection request has a bad index other than -1.
  const LRESULT result = AnswerListMessage(items, kListBoxMessages, false, message, wParam, lParam, handled);
  return handled ? result : 0;
}

void ListBoxWindow::OnEnable(bool enabled) {
  if (list_) list_->setEnabled(enabled);
}

}  // namespace lum::ui
