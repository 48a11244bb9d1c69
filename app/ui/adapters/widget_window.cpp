/*
 * Ties a platform handle to a widget's lifetime: the widget's destroyed signal unregisters it, so
 * callers need no clean-up.
 */
#include "ui/adapters/widget_window.h"

#include <QObject>
#include <QWidget>

namespace lum::ui {

HWND RegisterWidgetWindow(QWidget* widget, std::shared_ptr<platform::Window> window) {
  const HWND handle = platform::RegisterWindow(std::move(window));
  QObject::connect(widget, &QObject::destroyed, [handle] { platform::UnregisterWindow(handle); });
  return handle;
}

}  // namespace lum::ui
