#include "platform/worker_thread.h"

#include <atomic>
#include <system_error>

#include "platform/message_loop.h"

namespace platform {

struct WorkerThread::Completion {
  std::atomic<bool> finished{false};
  Waitable done;
};

WorkerThread::~WorkerThread() {
  if (!thread_.joinable()) return;
  if (IsCurrentThread()) {
    thread_.detach();
    return;
  }
  Join();
}

bool WorkerThread::Start(std::function<void()> body) {
  if (thread_.joinable() || !body) return false;
  auto completion = std::make_shared<Completion>();
  try {
    thread_ = std::thread([completion, body = std::move(body)] {
      body();
      completion->finished.store(true, std::memory_order_release);
      completion->done.NotifyAll();
    });
  } catch (const std::system_error&) {
    return false;
  }
  completion_ = std::move(completion);
  return true;
}

void WorkerThread::Join() {
  if (!thread_.joinable() || IsCurrentThread()) return;
  const auto completion = completion_;
  completion->done.Wait([&] { return completion->finished.load(std::memory_order_acquire); });
  thread_.join();
}

bool WorkerThread::Finished() const {
  return !completion_ || completion_->finished.load(std::memory_order_acquire);
}

}  // namespace platform
