#pragma once
// A QListWidget as a platform list box (single selection, unsorted).

#include <QPointer>

#include "platform/window.h"

class QListWidget;

namespace lum::ui {

class ListBoxWindow : public platform::Window {
 public:
  explicit ListBoxWindow(QListWidget* list);

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnEnable(bool enabled) override;

  static HWND Register(QListWidget* list);

 private:
  QPointer<QListWidget> list_;
};

}  // namespace lum::ui
