/*
 * Wraps a widget and its handler in a shared window object and registers it for that widget.
 */
#include "ui/adapters/handler_window.h"

#include "ui/adapters/widget_window.h"

namespace lum::ui {

HWND HandlerWindow::Register(QWidget* owner, Handler handler) {
  return RegisterWidgetWindow(owner, std::make_shared<HandlerWindow>(owner, std::move(handler)));
}

}  // namespace lum::ui
