/*
 * Puts the items of a QComboBox behind the list interface that the shared message rules work on.
 * Each message builds a short-lived ComboItems over the live widget, hands it to AnswerListMessage
 * and returns that answer. The widget holds the items, texts, data and selection, so no second
 * copy can fall out of step.
 */
#include "ui/adapters/combo_box_window.h"

#include <QComboBox>

#include "core/camera_names.h"
#include "platform/messages.h"
#include "ui/adapters/list_rules.h"
#include "ui/adapters/widget_window.h"

namespace lum::ui {

namespace {

class ComboItems final : public ListItemsAccess {
 public:
  explicit ComboItems(QComboBox& combo) : combo_(combo) {}
  int Count() const override { return combo_.count(); }
  // The camera's names in the language the program speaks (core/camera_names.h).
  void Insert(int at, const QString& text) override {
    combo_.insertItem(at, QString::fromStdString(CameraNameShown(text.toStdString())));
  }
  void Remove(int at) override { combo_.removeItem(at); }
  void Clear() override { combo_.clear(); }
  QString Text(int at) const override { return combo_.itemText(at); }
  // An item that was never given data reads as 0, because an invalid QVariant converts to 0.
  LRESULT Data(int at) const override { return static_cast<LRESULT>(combo_.itemData(at).toLongLong()); }
  void SetData(int at, LRESULT data) override { combo_.setItemData(at, QVariant::fromValue<qlonglong>(data)); }
  int Current() const override { return combo_.currentIndex(); }
  void SetCurrent(int at) override {
    if (combo_.currentIndex() != at) combo_.setCurrentIndex(at);
  }

 private:
  QComboBox& combo_;
};

}  // namespace

ComboBoxWindow::ComboBoxWindow(QComboBox* combo) : combo_(combo) {
  combo->clear();
  combo->setEditable(false);
}

HWND ComboBoxWindow::Register(QComboBox* combo) {
  return RegisterWidgetWindow(combo, std::make_shared<ComboBoxWindow>(combo));
}

LRESULT ComboBoxWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The QPointer turns null when the widget is destroyed, so a late message is answered with 0.
  if (!combo_) return 0;
  if (message == platform::CB_GETEDITSEL) return platform::CB_ERR;  // a drop-down list has no edit field
  ComboItems items(*combo_);
  bool handled = false;
  // `true` is the combo box rule: selecting an index out of range clears the selection.
  const LRESULT result = AnswerListMessage(items, kComboBoxMessages, true, message, wParam, lParam, handled);
  return handled ? result : 0;
}

void ComboBoxWindow::OnEnable(bool enabled) {
  if (combo_) combo_->setEnabled(enabled);
}

}  // namespace lum::ui
