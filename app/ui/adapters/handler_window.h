#pragma once
// A platform window whose messages go to a handler of a Qt window, as long as that window exists: the
// main window receives the camera's battery message and the device-change message this way.

#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/window.h"

namespace lum::ui {

class HandlerWindow : public platform::Window {
 public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

  HandlerWindow(QWidget* owner, Handler handler) : owner_(owner), handler_(std::move(handler)) {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    return owner_ ? handler_(message, wParam, lParam) : 0;
  }
  void OnEnable(bool enabled) override {
    if (owner_) owner_->setEnabled(enabled);
  }

  // Registers a handler for `owner`; the handle dies with the widget.
  static HWND Register(QWidget* owner, Handler handler);

 private:
  QPointer<QWidget> owner_;
  Handler handler_;
};

}  // namespace lum::ui
