#pragma once
// Platform window handles for Qt widgets: the handle lives as long as its widget.

#include <memory>

#include "platform/window.h"

class QWidget;

namespace lum::ui {

// Registers `window` on the calling (user-interface) thread and unregisters it when `widget` is destroyed;
// later messages to the handle answer 0.
HWND RegisterWidgetWindow(QWidget* widget, std::shared_ptr<platform::Window> window);

}  // namespace lum::ui
