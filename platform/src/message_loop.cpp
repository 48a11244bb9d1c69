#include "platform/message_loop.h"

#include <algorithm>
#include <vector>

#include "platform/mutex.h"
#include "thread_queue.h"

namespace platform {

namespace {
// How often a pumping thread rechecks its condition when no message wakes it: the condition may watch
// state that other threads change without sending anything.
constexpr std::chrono::milliseconds kPumpRecheck{5};
}  // namespace

int ServeSentMessages() {
  detail::ThreadQueue& self = *detail::CurrentQueue();
  int served = 0;
  while (auto call = self.TakeSent()) {
    detail::RunSentCall(*call);
    ++served;
  }
  return served;
}

int DispatchMessages() {
  detail::ThreadQueue& self = *detail::CurrentQueue();
  int served = ServeSentMessages();
  // Only what is waiting now: a handler that posts again must not keep this call running forever.
  for (std::size_t waiting = self.PostedCount(); waiting > 0; --waiting) {
    auto message = self.TakePosted();
    if (!message) break;
    message();
    ++served;
    served += ServeSentMessages();  // sent messages go before the next posted one
  }
  return served;
}

void ReleaseSender(std::thread::id sender) { detail::ReleaseRunningCallsFrom(sender); }

void SetMessageWakeHook(std::function<void()> hook) { detail::CurrentQueue()->SetWakeHook(std::move(hook)); }

bool PumpMessagesUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  return detail::WaitServing(ready, detail::DeadlineAfter(timeout), true, kPumpRecheck);
}

bool PumpMessagesUntilWoken(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  return detail::WaitServing(ready, detail::DeadlineAfter(timeout), true);
}

// The threads waiting on a Waitable; NotifyAll wakes each of them through its own queue, where it also
// wakes for sent messages.
struct Waitable::State {
  Mutex mutex;
  std::vector<detail::ThreadQueue*> waiters
      LUM_GUARDED_BY(mutex);  // each entry is a thread inside Wait, so it is alive
};

namespace {

class WaiterRegistration {
 public:
  WaiterRegistration(Mutex& mutex, std::vector<detail::ThreadQueue*>* waiters)
      : mutex_(mutex), waiters_(waiters), self_(detail::CurrentQueue().get()) {
    MutexLock lock(mutex_);
    waiters_->push_back(self_);
  }
  ~WaiterRegistration() {
    MutexLock lock(mutex_);
    waiters_->erase(std::find(waiters_->begin(), waiters_->end(), self_));
  }
  WaiterRegistration(const WaiterRegistration&) = delete;
  WaiterRegistration& operator=(const WaiterRegistration&) = delete;

 private:
  Mutex& mutex_;
  std::vector<detail::ThreadQueue*>* const waiters_ LUM_PT_GUARDED_BY(mutex_);
  detail::ThreadQueue* self_;
};

}  // namespace

Waitable::Waitable() : state_(std::make_shared<State>()) {}
Waitable::~Waitable() = default;

void Waitable::NotifyAll() {
  MutexLock lock(state_->mutex);
  for (detail::ThreadQueue* waiter : state_->waiters) waiter->Wake();
}

void Waitable::Wait(const std::function<bool()>& ready) {
  WaiterRegistration registration(state_->mutex, &state_->waiters);
  detail::WaitServing(ready, std::nullopt, false);
}

bool Waitable::WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  WaiterRegistration registration(state_->mutex, &state_->waiters);
  return detail::WaitServing(ready, detail::DeadlineAfter(timeout), false);
}

bool Waitable::PumpFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  WaiterRegistration registration(state_->mutex, &state_->waiters);
  return detail::WaitServing(ready, detail::DeadlineAfter(timeout), true);
}

// The analysis cannot follow a lock taken by a wait for a ticket: lock, try_lock and unlock are declared
// to acquire and release the ServingMutex and not checked inside.
void ServingMutex::lock() LUM_NO_THREAD_SAFETY_ANALYSIS {
  std::uint64_t ticket = 0;
  {
    MutexLock lock(mutex_);
    ticket = nextTicket_++;
    if (ticket == serving_) return;  // uncontended: nothing is served
  }
  released_.Wait([this, ticket] {
    MutexLock lock(mutex_);
    return serving_ == ticket;
  });
}

bool ServingMutex::try_lock() LUM_NO_THREAD_SAFETY_ANALYSIS {
  MutexLock lock(mutex_);
  if (nextTicket_ != serving_) return false;
  ++nextTicket_;
  return true;
}

void ServingMutex::unlock() LUM_NO_THREAD_SAFETY_ANALYSIS {
  // Notified under the lock: the next holder may destroy the mutex right after its own unlock, so nothing
  // here may touch the object once `mutex_` is released.
  MutexLock lock(mutex_);
  ++serving_;
  released_.NotifyAll();
}

}  // namespace platform
