#include "ui/input_gate.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>

namespace lum::ui {

namespace {

// The events by which the user acts on a window; Qt's own modality holds back the same.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
  }
}

// The widget an object belongs to: itself, or the nearest widget among its parents (a shortcut's action
// belongs to the menu or window that holds it).
const QWidget* WidgetOf(const QObject* object) {
  for (; object != nullptr; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<const QWidget*>(object);
  }
  return nullptr;
}

}  // namespace

InputGate::InputGate(QWidget& window) : window_(&window) { QCoreApplication::instance()->installEventFilter(this); }

InputGate::~InputGate() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool InputGate::Allowed(const QObject* receiver) const {
  const QWidget* widget = WidgetOf(receiver);
  // Objects of no window (the window system's own windows pass a click on to the widget, held back there).
  if (widget == nullptr || !window_) return true;
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == window_) return true;
    if (widget->isWindow() && widget->isModal()) return true;
  }
  return false;
}

bool InputGate::eventFilter(QObject* receiver, QEvent* event) {
  if (!IsUserInput(event->type()) || Allowed(receiver)) return false;
  // A click on another window makes this one active again, as a click on a window a modal one covers does.
  QWidget* window = window_.data();
  if (event->type() == QEvent::MouseButtonPress && window != nullptr && window->isVisible()) window->activateWindow();
  return true;
}

int RunHoldingInput(QDialog& dialog) {
  const InputGate gate(dialog);
  QEventLoop loop;
  int result = QDialog::Rejected;
  const QMetaObject::Connection finished = QObject::connect(&dialog, &QDialog::finished, &loop, [&](int code) {
    result = code;
    loop.quit();
  });
  dialog.setWindowModality(Qt::NonModal);
  dialog.show();
  loop.exec();
  QObject::disconnect(finished);
  return result;
}

}  // namespace lum::ui
