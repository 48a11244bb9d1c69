#pragma once
// A thread whose join serves the joining thread's sent messages.

#include <atomic>
#include <functional>
#include <thread>

#include "platform/message_loop.h"

namespace platform {

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread();  // joins (serving) when still running
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the body on a new thread; false when one is already started and not joined, or creation fails.
  bool Start(std::function<void()> body);
  // Waits for the body to return, serving sent messages meanwhile. Does nothing when not started or when
  // called on the worker itself (the thread is then detached from this object's view and joined later).
  void Join();
  bool Joinable() const { return thread_.joinable(); }
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  bool IsCurrentThread() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  std::thread thread_;
  std::atomic<bool> finished_{true};
  Waitable done_;
};

}  // namespace platform
