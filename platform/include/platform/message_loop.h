#pragma once
// Per-thread message queues and the waits that serve them.
//
// Every thread that owns windows has a queue of sent and of posted messages. Sent messages are served
// whenever the thread waits through this layer, so a worker that sends to a thread that is waiting for it
// cannot deadlock. Posted messages are only dispatched by the thread's own loop.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/mutex.h"

namespace platform {

// Runs every message sent to the calling thread's windows that is waiting. Returns how many ran.
int ServeSentMessages();
// Runs the sent and then the posted messages of the calling thread that are waiting. Returns how many ran.
int DispatchMessages();
// For a thread about to wait for the thread `sender` (to join it, for a callback of it to return). A
// message `sender` sent to this thread whose handler is still running further down this thread's stack
// (the handler opened a nested loop, such as a modal box, in which the wait began) can neither return
// before the wait ends nor let the wait end while `sender` waits for it: `sender` is answered 0 now and goes
// on, and the handler's own result is dropped when it returns. A handler that may wait so reads what its
// parameters point to before it waits. Messages `sender` has queued but not yet had served are untouched:
// a serving wait runs them.
void ReleaseSender(std::thread::id sender);
// Called, from any thread, whenever a message is queued for the calling thread (for example to wake a
// toolkit's event loop, which then calls DispatchMessages). Pass an empty function to remove it; once this
// returns, the old hook is neither running nor called again. The hook must not block or set a hook itself.
void SetMessageWakeHook(std::function<void()> hook);

// A notifier whose waits serve the waiting thread's sent messages. Whoever changes the state a waiter
// checks must call NotifyAll afterwards.
class Waitable {
 public:
  Waitable();
  ~Waitable();
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

  void NotifyAll();
  // Blocks until ready() holds, serving sent messages meanwhile. ready() runs on the calling thread
  // without any lock of this object held.
  void Wait(const std::function<bool()>& ready);
  // As Wait, but gives up after timeout; returns ready()'s last value.
  bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
  // As WaitFor, but dispatches the calling thread's posted messages too: for a thread that waits here in
  // place of its loop, for example a test's UI thread waiting for messages posted to its own windows.
  bool PumpFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Runs the calling thread's messages (sent and posted) until ready() holds or timeout passes; returns
// ready()'s last value. The loop of threads that have no toolkit loop, such as the tests' UI thread.
// ready() is checked after every message and every few milliseconds, so it may also watch state that other
// threads change without a message.
bool PumpMessagesUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
// As PumpMessagesUntil, but the thread sleeps until a message comes or the timeout passes: ready() is
// checked after every message and at the timeout only. For a loop whose condition only messages change and
// whose own timers bound the timeout.
bool PumpMessagesUntilWoken(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

// A mutex whose lock serves sent messages while it waits (for locks a UI thread may meet). Fair: threads get
// it in the order they asked, so a thread that releases and re-takes it in a loop cannot starve a waiter.
// Not recursive. Because of the order, a message handler served while this thread waits here must not
// take the same mutex: its turn would come after the turn this thread is still waiting for.
class LUM_CAPABILITY("mutex") ServingMutex {
 public:
  void lock() LUM_ACQUIRE();
  // Takes the mutex only when nobody holds it or waits for it.
  bool try_lock() LUM_TRY_ACQUIRE(true);
  void unlock() LUM_RELEASE();

 private:
  Mutex mutex_;
  std::uint64_t nextTicket_ LUM_GUARDED_BY(mutex_) = 0;  // the turn the next lock() gets
  // The turn that holds the mutex (free when it equals nextTicket_).
  std::uint64_t serving_ LUM_GUARDED_BY(mutex_) = 0;
  Waitable released_;
};

using ServingMutexLock = BasicMutexLock<ServingMutex>;

}  // namespace platform
