#include "thread_queue.h"

#include <algorithm>
#include <utility>

#include "platform/message_loop.h"
#include "platform/mutex.h"

namespace platform::detail {

bool ThreadQueue::QueueSent(std::shared_ptr<SentCall> call) {
  {
    MutexLock lock(mutex_);
    if (closed_) return false;
    sent_.push_back(std::move(call));
    ++epoch_;
  }
  changed_.NotifyAll();
  CallWakeHook();
  return true;
}

bool ThreadQueue::QueuePosted(std::function<void()> message) {
  {
    MutexLock lock(mutex_);
    if (closed_) return false;
    posted_.push_back(std::move(message));
    ++epoch_;
  }
  changed_.NotifyAll();
  CallWakeHook();
  return true;
}

std::shared_ptr<SentCall> ThreadQueue::TakeSent() {
  MutexLock lock(mutex_);
  if (sent_.empty()) return nullptr;
  auto call = std::move(sent_.front());
  sent_.pop_front();
  return call;
}

std::function<void()> ThreadQueue::TakePosted() {
  MutexLock lock(mutex_);
  if (posted_.empty()) return {};
  auto message = std::move(posted_.front());
  posted_.pop_front();
  return message;
}

std::size_t ThreadQueue::PostedCount() {
  MutexLock lock(mutex_);
  return posted_.size();
}

void ThreadQueue::Wake() {
  {
    MutexLock lock(mutex_);
    ++epoch_;
  }
  changed_.NotifyAll();
}

std::uint64_t ThreadQueue::Epoch() {
  MutexLock lock(mutex_);
  return epoch_;
}

bool ThreadQueue::SleepUntilChanged(std::uint64_t seen, Deadline deadline) {
  MutexLock lock(mutex_);
  while (epoch_ == seen) {
    if (!deadline) {
      changed_.Wait(mutex_);
    } else if (!changed_.WaitUntil(mutex_, *deadline)) {
      return epoch_ != seen;
    }
  }
  return true;
}

void ThreadQueue::Answer(SentCall& call, LRESULT result, std::exception_ptr error) {
  {
    MutexLock lock(mutex_);
    if (call.done) return;
    call.result = result;
    call.error = std::move(error);
    call.done = true;
    ++epoch_;
  }
  changed_.NotifyAll();
}

bool ThreadQueue::IsDone(const SentCall& call) {
  MutexLock lock(mutex_);
  return call.done;
}

void ThreadQueue::SetWakeHook(std::function<void()> hook) {
  MutexLock lock(hookMutex_);
  hook_ = std::move(hook);
}

void ThreadQueue::CallWakeHook() {
  MutexLock lock(hookMutex_);
  if (hook_) hook_();
}

void ThreadQueue::Close() {
  std::deque<std::shared_ptr<SentCall>> abandoned;
  std::deque<std::function<void()>> dropped;
  {
    MutexLock lock(mutex_);
    closed_ = true;
    abandoned.swap(sent_);
    dropped.swap(posted_);
  }
  for (auto& call : abandoned) call->sender->Answer(*call, 0, nullptr);
  SetWakeHook({});
}

namespace {

// Set on a thread once its queue holder has begun to be destroyed. Trivially destructible, so it can still
// be read after the thread's other thread_local objects are gone.
thread_local bool queueEnded = false;

struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  QueueHolder() = default;
  QueueHolder(const QueueHolder&) = delete;
  QueueHolder& operator=(const QueueHolder&) = delete;
  ~QueueHolder() {
    queueEnded = true;
    if (!queue) return;
    queue->Close();
    ForgetWindowsOf(queue.get());
  }
};

thread_local QueueHolder currentQueue;

// The queue of every thread whose own queue has ended: the main thread while static objects are destroyed
// at exit (they may still stop workers and wait for them), or a thread's last thread_local destructors.
// Closed, so nothing can be sent or posted to such a thread, but its waits still sleep and wake on it;
// threads sharing it at the same time only see more wake-ups, which every wait rechecks. Never destroyed:
// such a wait may come at any point of the process's exit.
const std::shared_ptr<ThreadQueue>& EndedThreadsQueue() {
  static const auto* const queue = [] {
    auto* closed = new std::shared_ptr<ThreadQueue>(std::make_shared<ThreadQueue>(std::thread::id()));
    (*closed)->Close();
    return closed;
  }();
  return *queue;
}

}  // namespace

const std::shared_ptr<ThreadQueue>& CurrentQueue() {
  if (queueEnded) return EndedThreadsQueue();
  if (!currentQueue.queue) currentQueue.queue = std::make_shared<ThreadQueue>(std::this_thread::get_id());
  return currentQueue.queue;
}

namespace {

// The sent calls whose handlers run on this thread, innermost first: a handler may open a nested loop
// (a modal box) that serves further calls. Linked through the frames of RunSentCall, so that nothing here
// needs destroying when the thread ends.
struct RunningCall {
  SentCall* call;
  RunningCall* outer;
};
thread_local RunningCall* innermostRunningCall = nullptr;

class RunningCallFrame {
 public:
  explicit RunningCallFrame(SentCall& call) : frame_{&call, innermostRunningCall} { innermostRunningCall = &frame_; }
  ~RunningCallFrame() { innermostRunningCall = frame_.outer; }
  RunningCallFrame(const RunningCallFrame&) = delete;
  RunningCallFrame& operator=(const RunningCallFrame&) = delete;

 private:
  RunningCall frame_;
};

}  // namespace

void RunSentCall(SentCall& call) {
  LRESULT result = 0;
  std::exception_ptr error;
  {
    const RunningCallFrame running(call);
    try {
      result = call.work();
    } catch (...) {
      error = std::current_exception();
    }
  }
  call.sender->Answer(call, result, std::move(error));
}

void ReleaseRunningCallsFrom(std::thread::id sender) {
  if (sender == std::thread::id()) return;
  for (RunningCall* frame = innermostRunningCall; frame != nullptr; frame = frame->outer) {
    if (frame->call->sender->Owner() == sender) frame->call->sender->Answer(*frame->call, 0, nullptr);
  }
}

LRESULT SendToThread(ThreadQueue& owner, std::function<LRESULT()> work) {
  auto call = std::make_shared<SentCall>();
  call->work = std::move(work);
  call->sender = CurrentQueue();
  if (!owner.QueueSent(call)) return 0;
  ThreadQueue& self = *call->sender;
  WaitServing([&] { return self.IsDone(*call); }, std::nullopt, false);
  if (call->error) std::rethrow_exception(call->error);
  return call->result;
}

bool WaitServing(const std::function<bool()>& ready, Deadline deadline, bool dispatchPosted,
                 std::optional<std::chrono::milliseconds> recheck) {
  ThreadQueue& self = *CurrentQueue();
  for (;;) {
    // The epoch is read before ready() so that a change made after the check still ends the sleep.
    const std::uint64_t seen = self.Epoch();
    if (ready()) return true;
    const int served = dispatchPosted ? DispatchMessages() : ServeSentMessages();
    const auto now = std::chrono::steady_clock::now();
    if (deadline && now >= *deadline) return ready();
    if (served > 0) continue;  // a message may have been what ready() waits for
    Deadline wakeAt = deadline;
    if (recheck) wakeAt = deadline ? std::min(*deadline, now + *recheck) : now + *recheck;
    self.SleepUntilChanged(seen, wakeAt);
  }
}

Deadline DeadlineAfter(std::chrono::milliseconds timeout) {
  return std::chrono::steady_clock::now() + std::max(timeout, std::chrono::milliseconds(0));
}

}  // namespace platform::detail
