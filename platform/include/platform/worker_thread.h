#pragma once
// The one way the product starts a thread: a worker whose join, by default, serves the joining thread's
// sent messages. The threads of the product and who talks to whom: docs/threading.md.

#include <functional>
#include <memory>
#include <thread>

#include "platform/message_loop.h"

namespace platform {

class WorkerThread {
 public:
  // How Join waits. kServeSentMessages for a thread that may send to its joiner (or to a thread the joiner
  // waits for): the joiner serves its sent messages meanwhile. kPlain for a thread that never sends and
  // whose joiner must not run message handlers in the middle of its teardown (it may hold its own locks
  // there): a plain join, which needs no message queue on the joining thread.
  enum class JoinMode { kServeSentMessages, kPlain };

  explicit WorkerThread(JoinMode mode = JoinMode::kServeSentMessages) : mode_(mode) {}
  // Joins (serving) when still running. When the worker itself destroys its object, the thread is
  // detached instead and ends on its own.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the body on a new thread; false when one is already started and not joined, the body is
  // empty, or creation fails.
  bool Start(std::function<void()> body);
  // Waits for the body to return (serving sent messages meanwhile unless the mode is kPlain; a serving join
  // also releases a message of the worker whose handler runs beneath it: ReleaseSender). Does nothing
  // when not started or when called on the worker itself (the thread is then detached from this object's
  // view and joined later).
  void Join();
  bool Joinable() const { return thread_.joinable(); }
  // True once the body has returned, and when nothing was started.
  bool Finished() const;
  bool IsCurrentThread() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  // Shared with the running thread, so that its last steps never touch a destroyed object.
  struct Completion;
  const JoinMode mode_;
  std::shared_ptr<Completion> completion_;
  std::thread thread_;
};

}  // namespace platform
