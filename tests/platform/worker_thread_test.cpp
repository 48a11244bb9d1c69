#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/test_windows.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

TEST(WorkerThread, RunsOnceUntilJoinedAndCanStartAgain) {
  WorkerThread worker;
  EXPECT_TRUE(worker.Finished());
  EXPECT_FALSE(worker.Joinable());
  worker.Join();  // nothing started: returns at once

  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  auto body = [&] {
    release.wait(false);
    ++runs;
  };
  ASSERT_TRUE(worker.Start(body));
  EXPECT_FALSE(worker.Start(body));  // already running
  EXPECT_FALSE(worker.Finished());
  release = true;
  release.notify_all();
  worker.Join();
  EXPECT_TRUE(worker.Finished());
  EXPECT_FALSE(worker.Joinable());
  ASSERT_TRUE(worker.Start(body));
  worker.Join();
  EXPECT_EQ(runs.load(), 2);
  EXPECT_FALSE(worker.Start(nullptr));
}

TEST(WorkerThread, JoinFromTheWorkerItselfDoesNothing) {
  WorkerThread worker;
  std::atomic<bool> wasCurrent{false};
  ASSERT_TRUE(worker.Start([&] {
    wasCurrent = worker.IsCurrentThread();
    worker.Join();  // would deadlock if it waited
  }));
  worker.Join();
  EXPECT_TRUE(wasCurrent.load());
  EXPECT_FALSE(worker.IsCurrentThread());
}

// A worker that destroys its own object (a connection torn down from its own callback) must not touch it
// afterwards; the address sanitizer run catches a use after free.
TEST(WorkerThread, WorkerMayDestroyItsOwnObject) {
  auto worker = std::make_unique<WorkerThread>();
  std::atomic<bool> destroyed{false};
  WorkerThread* raw = worker.get();
  std::atomic<bool> go{false};
  ASSERT_TRUE(raw->Start([&] {
    go.wait(false);
    worker.reset();
    destroyed = true;
    destroyed.notify_all();
  }));
  go = true;
  go.notify_all();
  destroyed.wait(false);
  EXPECT_EQ(worker, nullptr);
}

// A thread_local object built before the thread's message queue is destroyed after it, as static objects
// are after the main thread's queue at exit; its destructor may still start and join a worker, whose wait
// needs a queue. The address sanitizer run catches a use of the freed queue.
struct JoinsAWorkerWhenDestroyed {
  std::atomic<bool>* joined = nullptr;
  ~JoinsAWorkerWhenDestroyed() {
    if (joined == nullptr) return;
    WorkerThread late;
    std::atomic<bool> ran{false};
    if (late.Start([&] { ran = true; })) late.Join();
    *joined = ran.load();
  }
};

TEST(WorkerThread, JoinsAfterTheThreadsQueueHasEnded) {
  std::atomic<bool> joined{false};
  std::thread ending([&] {
    thread_local JoinsAWorkerWhenDestroyed last;
    last.joined = &joined;
    WorkerThread first;  // this wait makes the thread's queue, after `last`
    ASSERT_TRUE(first.Start([] {}));
    first.Join();
  });
  ending.join();
  EXPECT_TRUE(joined.load());
}

// While the joiner waits, another thread sends to its window. The default join serves that message (a
// worker may wait for it); a plain join does not: the handler runs only when the joiner next serves.
TEST(WorkerThread, OnlyTheServingJoinRunsMessagesSentMeanwhile) {
  constexpr UINT kPing = WM_APP + 21;
  for (const auto mode : {WorkerThread::JoinMode::kServeSentMessages, WorkerThread::JoinMode::kPlain}) {
    const bool serving = mode == WorkerThread::JoinMode::kServeSentMessages;
    SCOPED_TRACE(serving ? "serving join" : "plain join");
    std::atomic<bool> served{false};
    HWND window = test::RegisterFunctionWindow([&](UINT message, WPARAM, LPARAM) {
      if (message == kPing) served = true;
      return LRESULT{0};
    });
    std::atomic<bool> sending{false};
    std::thread sender([&] {
      sending = true;
      sending.notify_all();
      SendMessage(window, kPing, 0, 0);
    });
    WorkerThread worker(mode);
    ASSERT_TRUE(worker.Start([&] {
      sending.wait(false);
      // The serving join must run the handler; the plain one is given time to run it wrongly.
      const std::chrono::milliseconds patience = serving ? test::kSafetyTimeout : std::chrono::milliseconds(100);
      const auto deadline = std::chrono::steady_clock::now() + patience;
      while (!served.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }));
    worker.Join();
    EXPECT_EQ(served.load(), serving);
    while (!served.load()) ServeSentMessages();  // releases the sender
    sender.join();
    UnregisterWindow(window);
  }
}

// The handler of a worker's message may open a nested loop (a modal box) in which the worker's owner is
// torn down and the worker joined. The worker, still waiting for that message, is answered 0 by the join
// and ends; the handler's own result, when it comes, goes nowhere. A message the worker sends afterwards is
// served by the join as before.
TEST(WorkerThread, AJoinBeneathTheWorkersOwnMessageAnswersItAndEnds) {
  constexpr UINT kAsk = WM_APP + 22;
  constexpr UINT kLater = WM_APP + 23;
  WorkerThread worker;
  std::atomic<LRESULT> asked{-1};
  std::atomic<LRESULT> later{-1};
  bool joined = false;
  HWND window = test::RegisterFunctionWindow([&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == kLater) return 5;
    if (message != kAsk) return 0;
    worker.Join();
    joined = true;
    return 7;
  });
  ASSERT_TRUE(worker.Start([&] {
    asked = SendMessage(window, kAsk, 0, 0);
    later = SendMessage(window, kLater, 0, 0);  // served by the join still under way
  }));
  ASSERT_TRUE(PumpMessagesUntil([&] { return joined; }, test::kSafetyTimeout));
  EXPECT_EQ(asked.load(), 0);
  EXPECT_EQ(later.load(), 5);
  EXPECT_TRUE(worker.Finished());
  UnregisterWindow(window);
}

}  // namespace
}  // namespace platform
