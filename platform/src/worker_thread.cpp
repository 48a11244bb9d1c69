#include "platform/worker_thread.h"

#include <atomic>
#include <system_error>

#include "platform/message_loop.h"

namespace platform {

struct WorkerThread::Completion {
  // Set once Start has stored the thread: the body may look at its own object (IsCurrentThread, Join)
  // only after that store.
  std::atomic<bool> launched{false};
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
      completion->launched.wait(false, std::memory_order_acquire);
      body();
      completion->finished.store(true, std::memory_order_release);
      completion->done.NotifyAll();
    });
  } catch (const std::system_error&) {
    return false;
  }
  completion_ = completion;
  completion->launched.store(true, std::memory_order_release);
  completion->launched.notify_all();
  return true;
}

void WorkerThread::Join() {
  if (IsCurrentThread() || !thread_.joinable()) return;
  const auto completion = completion_;
  if (mode_ == JoinMode::kServeSentMessages) {
    // A message of the worker that this thread is still handling beneath this join (a modal box opened by
    // its handler, in whose loop the join began) would wait for the join, and the join for it.
    ReleaseSender(thread_.get_id());
    completion->done.Wait([&] { return completion->finished.load(std::memory_order_acquire); });
  }
  thread_.join();
}

bool WorkerThread::Finished() const { return !completion_ || completion_->finished.load(std::memory_order_acquire); }

}  // namespace platform
