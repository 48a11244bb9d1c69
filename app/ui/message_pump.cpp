#include "ui/message_pump.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/message_loop.h"

namespace lum::ui {

QtMessagePump::QtMessagePump() : wakePending_(std::make_shared<std::atomic<bool>>(false)) {
  QCoreApplication* application = QCoreApplication::instance();
  platform::SetMessageWakeHook([application, pending = wakePending_] {
    if (pending->exchange(true)) return;
    QMetaObject::invokeMethod(
        application,
        [pending] {
          pending->store(false);  // before dispatching: a message queued from here on wakes again
          platform::DispatchMessages();
        },
        Qt::QueuedConnection);
  });
  // Messages queued before the hook existed.
  platform::DispatchMessages();
}

QtMessagePump::~QtMessagePump() { platform::SetMessageWakeHook({}); }

}  // namespace lum::ui
