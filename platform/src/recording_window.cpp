/*
 * Keeps each message it gets with the id of the thread that ran the handler, replies with answer_,
 * and then wakes the waiters, which judge a fresh copy of the record.
 */
#include "platform/recording_window.h"

#include "platform/mutex.h"

namespace platform {

LRESULT RecordingWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  {
    MutexLock lock(mutex_);
    messages_.push_back({message, wParam, lParam, std::this_thread::get_id()});
  }
  arrived_.NotifyAll();
  return answer_;
}

std::vector<RecordingWindow::Message> RecordingWindow::Messages() const {
  MutexLock lock(mutex_);
  return messages_;
}

std::vector<RecordingWindow::Message> RecordingWindow::MessagesOf(UINT message) const {
  std::vector<Message> matching;
  MutexLock lock(mutex_);
  for (const Message& m : messages_) {
    if (m.message == message) matching.push_back(m);
  }
  return matching;
}

bool RecordingWindow::WaitUntil(const std::function<bool(const std::vector<Message>&)>& ready,
                                std::chrono::milliseconds timeout) {
  // PumpFor also runs posted messages on the waiting thread, so windows it owns can go on
  // receiving. The condition runs with mutex_ free and may call this object's methods.
  return arrived_.PumpFor([&] { return ready(Messages()); }, timeout);
}

bool RecordingWindow::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) {
  return WaitUntil([count](const std::vector<Message>& messages) { return messages.size() >= count; }, timeout);
}

}  // namespace platform
