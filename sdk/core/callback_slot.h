#pragma once
// A registered callback with its context. Invoke runs it outside any lock; Clear waits until a callback in
// progress has returned (serving sent messages meanwhile), unless Clear is called from inside it.

#include <thread>
#include <utility>

#include "platform/message_loop.h"
#include "platform/mutex.h"

namespace sdkcore {

template <typename Callback>
class CallbackSlot {
 public:
  void Set(void* context, Callback callback) {
    platform::MutexLock lock(mutex_);
    context_ = context;
    callback_ = callback;
  }

  bool IsSet() const {
    platform::MutexLock lock(mutex_);
    return callback_ != nullptr;
  }

  void Clear() {
    std::thread::id invoker;
    {
      platform::MutexLock lock(mutex_);
      callback_ = nullptr;
      context_ = nullptr;
      if (running_ == 0 || runningThread_ == std::this_thread::get_id()) return;
      invoker = runningThread_;
    }
    // The callback may be waiting for a message of its own that this thread is still handling beneath.
    platform::ReleaseSender(invoker);
    idle_.Wait([this] {
      platform::MutexLock lock(mutex_);
      return running_ == 0;
    });
  }

  // Calls the callback with (context-inserting) `call(callback, context)`; false when none is set.
  template <typename Call>
  bool Invoke(Call&& call) {
    Callback callback;
    void* context;
    {
      platform::MutexLock lock(mutex_);
      if (callback_ == nullptr) return false;
      callback = callback_;
      context = context_;
      ++running_;
      runningThread_ = std::this_thread::get_id();
    }
    std::forward<Call>(call)(callback, context);
    {
      platform::MutexLock lock(mutex_);
      --running_;
      runningThread_ = {};
    }
    idle_.NotifyAll();
    return true;
  }

 private:
  mutable platform::Mutex mutex_;
  Callback callback_ LUM_GUARDED_BY(mutex_) = nullptr;
  void* context_ LUM_GUARDED_BY(mutex_) = nullptr;
  // One invoking thread per slot in practice; counted to stay correct otherwise.
  int running_ LUM_GUARDED_BY(mutex_) = 0;
  std::thread::id runningThread_ LUM_GUARDED_BY(mutex_);
  platform::Waitable idle_;
};

}  // namespace sdkcore
