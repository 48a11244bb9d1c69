#pragma once
// The library's worker-thread base, shared by live view and capture.
//
// A worker runs Prepare once and then Step until Step returns non-zero or a stop is requested; any non-zero
// value ends it (exit code 1 when that value was 1, else 0). Wake-ups do not accumulate: any number of them
// while the worker is not waiting leave exactly one pending, so its next wait returns at once.
//
// The worker calls the derived class's Prepare and Step, so every derived destructor must call Halt() before
// its members go: a worker never outlives its object. The threads and what each may call: docs/threading.md.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/mutex.h"
#include "platform/worker_thread.h"

namespace camera {

class Thread {
 public:
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // True from a successful start of the worker until the worker ends or is stopped.
  bool Running() const { return running_.load(); }
  // The exit code of the latest worker that ended (0 before any).
  int ExitCode() const { return exitCode_.load(); }

 protected:
  enum class Launch { kAtOnce, kOnFirstWakeUp };

  Thread() = default;
  virtual ~Thread();  // joins a worker a derived destructor left running (it must not: see above)

  // Return 0 to go on; anything else ends the worker.
  virtual std::int32_t Prepare() = 0;
  virtual std::int32_t Step() = 0;

  // Clears stop requested and starts a worker. False when a worker is running, after Halt, or when the
  // thread cannot be created. A worker that ended by itself is collected first.
  bool StartWorker(Launch launch);
  // Sets stop requested, wakes the worker and waits without a time limit until it has ended, serving the
  // caller's sent messages meanwhile. False when there was no worker.
  bool StopWorker();
  // StopWorker, after which no worker starts again (for destructors).
  void Halt();

  // Any thread.
  void WakeUp();
  bool StopRequested() const { return stopRequested_.load(); }
  // Worker only: blocks until a wake-up is pending and takes it.
  void WaitForWakeUp();

 private:
  void Run(Launch launch);

  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> exitCode_{0};

  // Atomics, read without a lock: the worker's loop and Running() look at them at any time.
  // (stopRequested_, running_ and exitCode_ above.)
  platform::Mutex controlMutex_;  // StartWorker may run on an SDK thread while StopWorker runs on the UI thread
  std::unique_ptr<platform::WorkerThread> worker_ LUM_GUARDED_BY(controlMutex_);
  bool halted_ LUM_GUARDED_BY(controlMutex_) = false;

  platform::Mutex wakeMutex_;
  platform::CondVar wakeCondition_;
  bool wakePending_ LUM_GUARDED_BY(wakeMutex_) = false;
};

}  // namespace camera
