/*
 * Starts, wakes and joins one worker at a time. The control mutex guards who owns the worker and
 * the halted flag, the wake mutex guards the pending wake-up, and atomics carry the stop request
 * and state. A stop sets its request before waking, so a waiting worker finds it at the next loop
 * test.
 */
#include "imaging/thread.h"

#include <exception>
#include <string>

#include "common/log_file.h"
#include "platform/mutex.h"

namespace camera {

Thread::~Thread() { Halt(); }

bool Thread::StartWorker(Launch launch) {
  std::unique_ptr<platform::WorkerThread> ended;  // joined after the lock is released
  {
    platform::MutexLock lock(controlMutex_);
    if (halted_ || running_.load()) return false;
    ended = std::move(worker_);
    stopRequested_.store(false);
    {
      platform::MutexLock wakeLock(wakeMutex_);
      wakePending_ = false;  // a wake-up meant for an earlier worker does not start this one
    }
    auto worker = std::make_unique<platform::WorkerThread>();
    // Set before the thread starts: a short worker may clear it before Start returns, and setting
    // it afterwards would leave it true.
    running_.store(true);
    if (!worker->Start([this, launch] { Run(launch); })) {
      running_.store(false);
      return false;
    }
    worker_ = std::move(worker);
  }
  return true;
}

bool Thread::StopWorker() {
  std::unique_ptr<platform::WorkerThread> worker;
  {
    platform::MutexLock lock(controlMutex_);
    // Taking the worker out lets the join run without the lock; a second stop finds none.
    worker = std::move(worker_);
  }
  if (!worker) return false;
  stopRequested_.store(true);
  WakeUp();
  worker->Join();
  running_.store(false);
  return true;
}

void Thread::Halt() {
  {
    platform::MutexLock lock(controlMutex_);
    halted_ = true;
  }
  StopWorker();
}

void Thread::WakeUp() {
  {
    platform::MutexLock lock(wakeMutex_);
    wakePending_ = true;
  }
  wakeCondition_.NotifyAll();
}

void Thread::WaitForWakeUp() {
  platform::MutexLock lock(wakeMutex_);
  wakeCondition_.Wait(wakeMutex_, [this]() LUM_REQUIRES(wakeMutex_) { return wakePending_; });
  wakePending_ = false;
}

void Thread::Run(Launch launch) {
  std::int32_t result = 1;
  try {
    if (launch == Launch::kOnFirstWakeUp) WaitForWakeUp();
    result = Prepare();
    while (result == 0 && !stopRequested_.load()) result = Step();
  } catch (const std::exception& error) {
    // Nothing may escape a thread; the worker ends as if its work had failed.
    LogError(std::string("Worker thread ended by an exception: ") + error.what());
    result = 1;
  }
  // Stored before running_ is cleared, so a caller that sees the worker ended reads its code.
  exitCode_.store(result == 1 ? 1 : 0);
  running_.store(false);
}

}  // namespace camera
