#pragma once
// A mutex, its scoped lock and a condition variable that clang's Thread Safety Analysis understands
// (libstdc++'s std::mutex carries no annotations). Every lock of the product is one of these or a
// ServingMutex. The threads and their locks: docs/threading.md.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/thread_annotations.h"

namespace platform {

class CondVar;

class LUM_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() LUM_ACQUIRE() { mutex_.lock(); }
  void Unlock() LUM_RELEASE() { mutex_.unlock(); }
  bool TryLock() LUM_TRY_ACQUIRE(true) { return mutex_.try_lock(); }
  // Tells the analysis that the calling thread holds this mutex where it cannot see it (a predicate or
  // callback that runs under the lock of its caller). Checks nothing at run time.
  void AssertHeld() const LUM_ASSERT_CAPABILITY(this) {}

 private:
  friend class CondVar;
  std::mutex mutex_;
};

// Holds a mutex for its scope. Unlock and Lock release and take it again inside the scope.
template <typename M>
class LUM_SCOPED_CAPABILITY BasicMutexLock {
 public:
  explicit BasicMutexLock(M& mutex) LUM_ACQUIRE(mutex) : mutex_(mutex) { Acquire(); }
  ~BasicMutexLock() LUM_RELEASE() {
    if (held_) Release();
  }
  BasicMutexLock(const BasicMutexLock&) = delete;
  BasicMutexLock& operator=(const BasicMutexLock&) = delete;

  void Unlock() LUM_RELEASE() { Release(); }
  void Lock() LUM_ACQUIRE() { Acquire(); }

 private:
  void Acquire() LUM_NO_THREAD_SAFETY_ANALYSIS {
    if constexpr (requires { mutex_.Lock(); })
      mutex_.Lock();
    else
      mutex_.lock();
    held_ = true;
  }
  void Release() LUM_NO_THREAD_SAFETY_ANALYSIS {
    held_ = false;
    if constexpr (requires { mutex_.Unlock(); })
      mutex_.Unlock();
    else
      mutex_.unlock();
  }

  M& mutex_;
  bool held_ = false;
};

using MutexLock = BasicMutexLock<Mutex>;

// A condition variable for Mutex. Every wait needs the mutex held and holds it again when it returns.
// Wake-ups may be spurious: wait in a loop on the condition, or pass it as a predicate, which runs with the
// mutex held and says so for the analysis:
//   while (!ready_) changed_.Wait(mutex_);
//   changed_.Wait(mutex_, [&]() LUM_REQUIRES(mutex_) { return ready_; });
class CondVar {
 public:
  template <typename Ready>
  void Wait(Mutex& mutex, Ready ready) LUM_REQUIRES(mutex) LUM_NO_THREAD_SAFETY_ANALYSIS {
    while (!ready()) Wait(mutex);
  }
  // Both return ready()'s last value.
  template <typename Clock, typename Duration, typename Ready>
  bool WaitUntil(Mutex& mutex, const std::chrono::time_point<Clock, Duration>& deadline, Ready ready)
      LUM_REQUIRES(mutex) LUM_NO_THREAD_SAFETY_ANALYSIS {
    while (!ready()) {
      if (!WaitUntil(mutex, deadline)) return ready();
    }
    return true;
  }
  template <typename Rep, typename Period, typename Ready>
  bool WaitFor(Mutex& mutex, const std::chrono::duration<Rep, Period>& timeout, Ready ready)
      LUM_REQUIRES(mutex) LUM_NO_THREAD_SAFETY_ANALYSIS {
    return WaitUntil(mutex, std::chrono::steady_clock::now() + timeout, std::move(ready));
  }

  void Wait(Mutex& mutex) LUM_REQUIRES(mutex) LUM_NO_THREAD_SAFETY_ANALYSIS {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    condition_.wait(lock);
    lock.release();
  }
  // False when the deadline passed (the caller checks its condition either way).
  template <typename Clock, typename Duration>
  bool WaitUntil(Mutex& mutex, const std::chrono::time_point<Clock, Duration>& deadline)
      LUM_REQUIRES(mutex) LUM_NO_THREAD_SAFETY_ANALYSIS {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    const bool woken = condition_.wait_until(lock, deadline) == std::cv_status::no_timeout;
    lock.release();
    return woken;
  }
  template <typename Rep, typename Period>
  bool WaitFor(Mutex& mutex, const std::chrono::duration<Rep, Period>& timeout) LUM_REQUIRES(mutex) {
    return WaitUntil(mutex, std::chrono::steady_clock::now() + timeout);
  }
  void NotifyOne() { condition_.notify_one(); }
  void NotifyAll() { condition_.notify_all(); }

 private:
  std::condition_variable condition_;
};

}  // namespace platform
