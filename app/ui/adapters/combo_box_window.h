#pragma once
// A QComboBox as a platform combo box: the camera library fills it, selects in it and reads it with the
// combo box messages. Only the user's choice in the widget (QComboBox::activated) counts as a change;
// CB_SETCURSEL never does.

#include <QPointer>

#include "platform/window.h"

class QComboBox;

namespace lum::ui {

class ComboBoxWindow : public platform::Window {
 public:
  // Takes over the combo's items: it is emptied here and from then on filled through messages.
  explicit ComboBoxWindow(QComboBox* combo);

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnEnable(bool enabled) override;

  // Registers an adapter for the combo; the handle dies with the widget.
  static HWND Register(QComboBox* combo);

 private:
  QPointer<QComboBox> combo_;
};

}  // namespace lum::ui
