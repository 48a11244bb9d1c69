#pragma once
// Internal: the queue of sent and posted messages that every thread gets on first use, and the wait that
// serves it. A thread's queue outlives the thread only as a closed queue that refuses new messages.

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/mutex.h"
#include "platform/win_types.h"

namespace platform::detail {

class ThreadQueue;
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// A call queued to another thread; the sender waits until `done`.
struct SentCall {
  std::function<LRESULT()> work;
  std::shared_ptr<ThreadQueue> sender;
  // result, error and done are written only by the sender's queue (Answer) with that queue's mutex held,
  // and only once: an answer given early (the call released) is not overwritten when the handler returns.
  // The sender reads them after IsDone, under the same mutex, has seen done; the analysis cannot name
  // another object's mutex here.
  LRESULT result = 0;
  std::exception_ptr error;
  bool done = false;
};

class ThreadQueue {
 public:
  explicit ThreadQueue(std::thread::id owner) : owner_(owner) {}
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  std::thread::id Owner() const { return owner_; }

  // Both return false when the owner thread has ended.
  bool QueueSent(std::shared_ptr<SentCall> call);
  bool QueuePosted(std::function<void()> message);
  std::shared_ptr<SentCall> TakeSent();
  std::function<void()> TakePosted();
  std::size_t PostedCount();

  // Anything a waiter of this thread may be waiting for happened: bumps the epoch and wakes the thread.
  void Wake();
  std::uint64_t Epoch();
  // Sleeps until the epoch differs from `seen`; false when the deadline passed first.
  bool SleepUntilChanged(std::uint64_t seen, Deadline deadline);

  // Completion of a call this thread sent: the first answer counts, later ones are dropped.
  void Answer(SentCall& call, LRESULT result, std::exception_ptr error);
  bool IsDone(const SentCall& call);

  void SetWakeHook(std::function<void()> hook);
  // Ends the queue when its thread ends: waiting senders get 0, later messages are refused.
  void Close();

 private:
  void CallWakeHook();

  const std::thread::id owner_;
  Mutex mutex_;
  CondVar changed_;
  std::uint64_t epoch_ LUM_GUARDED_BY(mutex_) = 0;
  bool closed_ LUM_GUARDED_BY(mutex_) = false;
  std::deque<std::shared_ptr<SentCall>> sent_ LUM_GUARDED_BY(mutex_);
  std::deque<std::function<void()>> posted_ LUM_GUARDED_BY(mutex_);
  // Held while the hook runs, so that once SetWakeHook returns the old hook is neither running nor called.
  Mutex hookMutex_;
  std::function<void()> hook_ LUM_GUARDED_BY(hookMutex_);
};

// The calling thread's queue, created on first use and closed when the thread ends. Once a thread's
// thread_local objects are being destroyed (also the main thread's, before the static objects at exit), a
// closed queue shared by such threads, so that waits stay safe in every order of ending.
const std::shared_ptr<ThreadQueue>& CurrentQueue();

// Runs a call on the current thread and reports its outcome to the sender (unless it was released
// meanwhile).
void RunSentCall(SentCall& call);

// Answers 0 to every call from `sender` whose handler is running further down the current thread's stack.
void ReleaseRunningCallsFrom(std::thread::id sender);

// Queues `work` to the owner thread and waits for its result, serving the caller's sent messages.
// An exception thrown by `work` is rethrown here. 0 when the owner thread has ended.
LRESULT SendToThread(ThreadQueue& owner, std::function<LRESULT()> work);

// Serves the current thread's messages (sent only, or sent and posted) until ready() holds or the
// deadline passes; returns ready()'s last value. `recheck` also re-runs ready() at that interval for
// state that changes without waking this thread.
bool WaitServing(const std::function<bool()>& ready, Deadline deadline, bool dispatchPosted,
                 std::optional<std::chrono::milliseconds> recheck = std::nullopt);

Deadline DeadlineAfter(std::chrono::milliseconds timeout);

// Defined by the window table: drops the windows of a thread that has ended.
void ForgetWindowsOf(const ThreadQueue* owner);

}  // namespace platform::detail
