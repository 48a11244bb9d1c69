#pragma once
// Joins the platform's message queue of the user-interface thread to the Qt event loop: whenever a
// message is queued for this thread (from any thread), the Qt loop is woken and runs it.
//
// The wake-up is an eventfd that the Qt loop watches: a worker only writes to it, so nothing of Qt is
// touched off the user-interface thread, and any number of wake-ups before the loop runs coalesce.

#include <memory>

class QSocketNotifier;
class QTimer;

namespace lum::ui {

class QtMessagePump {
 public:
  // On the user-interface thread, once the QApplication exists.
  QtMessagePump();
  // Removes the hook first; once the hook is gone no worker touches the descriptor.
  ~QtMessagePump();
  QtMessagePump(const QtMessagePump&) = delete;
  QtMessagePump& operator=(const QtMessagePump&) = delete;

 private:
  int wakeFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  // Runs the messages while a modal loop nests inside a message handler (see the constructor).
  std::unique_ptr<QTimer> fallback_;
  int dispatchDepth_ = 0;
};

}  // namespace lum::ui
