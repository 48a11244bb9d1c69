#pragma once
// A window for tests of every layer: it records each message it receives with the thread it ran on, and
// lets a test wait until the messages it expects have arrived.

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "platform/message_loop.h"
#include "platform/mutex.h"
#include "platform/window.h"

namespace platform {

class RecordingWindow : public Window {
 public:
  struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::thread::id thread;
  };

  // `answer` is what every message returns.
  explicit RecordingWindow(LRESULT answer = 0) : answer_(answer) {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<Message> Messages() const;
  // The recorded messages with this number, in arrival order.
  std::vector<Message> MessagesOf(UINT message) const;

  // Waits until ready(messages so far) holds, dispatching the calling thread's sent and posted messages
  // meanwhile (the owner thread may wait here for messages posted to this window); false on timeout.
  bool WaitUntil(const std::function<bool(const std::vector<Message>&)>& ready, std::chrono::milliseconds timeout);
  // Waits until at least `count` messages arrived.
  bool WaitForMessages(std::size_t count, std::chrono::milliseconds timeout);

 private:
  const LRESULT answer_;
  mutable Mutex mutex_;
  std::vector<Message> messages_ LUM_GUARDED_BY(mutex_);
  Waitable arrived_;
};

}  // namespace platform
