#pragma once
// Joins the platform's message queue of the user-interface thread to the Qt event loop: whenever a
// message is queued for this thread (from any thread), the Qt loop is woken and runs it.

#include <atomic>
#include <memory>

namespace lum::ui {

class QtMessagePump {
 public:
  // On the user-interface thread, once the QApplication exists.
  QtMessagePump();
  // Removes the hook; once this returns, no worker wakes the Qt loop any more.
  ~QtMessagePump();
  QtMessagePump(const QtMessagePump&) = delete;
  QtMessagePump& operator=(const QtMessagePump&) = delete;

 private:
  // One wake-up in flight at a time: messages queued meanwhile are run by the same DispatchMessages.
  std::shared_ptr<std::atomic<bool>> wakePending_;
};

}  // namespace lum::ui
