// Waits that serve sent messages: Waitable, PumpMessagesUntil, ServingMutex.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_loop.h"
#include "platform/messages.h"
#include "platform/test_windows.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

using test::kSafetyTimeout;
using test::RegisterFunctionWindow;

constexpr UINT kPing = WM_APP + 20;

TEST(Waitable, WaitEndsOnNotifyAndServesSendsMeanwhile) {
  std::atomic<int> served{0};
  HWND window = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return LRESULT{++served}; });
  Waitable changed;
  bool ready = false;  // guarded by `mutex`; the waiter reads it only in ready()
  std::mutex mutex;
  std::thread worker([&] {
    EXPECT_EQ(SendMessage(window, kPing, 0, 0), 1);  // must be served by the waiting thread
    {
      std::lock_guard lock(mutex);
      ready = true;
    }
    changed.NotifyAll();
  });
  changed.Wait([&] {
    std::lock_guard lock(mutex);
    return ready;
  });
  worker.join();
  EXPECT_EQ(served.load(), 1);
  UnregisterWindow(window);
}

TEST(Waitable, WaitForGivesUpAndLeavesPostedMessagesAlone) {
  std::atomic<int> calls{0};
  HWND window = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return LRESULT{++calls}; });
  PostMessage(window, kPing, 0, 0);
  Waitable never;
  EXPECT_FALSE(never.WaitFor([] { return false; }, std::chrono::milliseconds(1)));
  EXPECT_TRUE(never.WaitFor([] { return true; }, std::chrono::milliseconds(0)));
  EXPECT_EQ(calls.load(), 0);  // only a loop dispatches posted messages
  DispatchMessages();
  EXPECT_EQ(calls.load(), 1);
  UnregisterWindow(window);
}

TEST(Waitable, NotifyWakesEveryWaiter) {
  Waitable changed;
  std::atomic<bool> go{false};
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (changed.WaitFor([&] { return go.load(); }, kSafetyTimeout)) ++woken;
    });
  }
  go = true;
  changed.NotifyAll();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken.load(), 3);
}

TEST(PumpMessages, DispatchesUntilReadyAndNoticesStateChangedWithoutMessages) {
  std::atomic<int> posted{0};
  HWND window = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return LRESULT{++posted}; });
  std::atomic<bool> flag{false};
  std::thread other([&] {
    PostMessage(window, kPing, 0, 0);
    flag = true;  // no message announces this
  });
  EXPECT_TRUE(PumpMessagesUntil([&] { return flag.load() && posted.load() == 1; }, kSafetyTimeout));
  other.join();
  EXPECT_FALSE(PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(1)));
  UnregisterWindow(window);
}

// The UI thread blocks on a lock whose holder sends to the UI thread before releasing it.
TEST(ServingMutex, ContendedLockServesTheHoldersSends) {
  HWND window = RegisterFunctionWindow([](UINT, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam); });
  ServingMutex mutex;
  std::atomic<bool> held{false};
  LRESULT sentResult = 0;
  WorkerThread holder;
  ASSERT_TRUE(holder.Start([&] {
    std::lock_guard lock(mutex);
    held = true;
    held.notify_all();
    sentResult = SendMessage(window, kPing, 5, 0);
  }));
  held.wait(false);
  {
    std::lock_guard lock(mutex);
    EXPECT_FALSE(mutex.try_lock());  // not recursive
  }
  holder.Join();
  EXPECT_EQ(sentResult, 5);
  UnregisterWindow(window);
}

// A thread that releases and re-takes the mutex in a loop must let the thread already waiting go first.
TEST(ServingMutex, WaitersGetTheMutexInTheOrderTheyAsked) {
  std::vector<const char*> order;  // guarded by `mutex`
  HWND window = RegisterFunctionWindow([](UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  ServingMutex mutex;
  std::atomic<bool> held{false};
  WorkerThread worker;
  ASSERT_TRUE(worker.Start([&] {
    mutex.lock();
    held = true;
    held.notify_all();
    // Answered only from inside the main thread's lock(), so once it returns the main thread is waiting.
    SendMessage(window, kPing, 0, 0);
    mutex.unlock();
    mutex.lock();
    order.push_back("worker");
    mutex.unlock();
  }));
  held.wait(false);
  mutex.lock();
  order.push_back("main");
  mutex.unlock();
  worker.Join();
  EXPECT_EQ(order, (std::vector<const char*>{"main", "worker"}));
  UnregisterWindow(window);
}

TEST(ServingMutex, ExcludesConcurrentHolders) {
  ServingMutex mutex;
  int counter = 0;  // a plain int: a race here is what the sanitizer run would catch
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        std::lock_guard lock(mutex);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 2000);
}

}  // namespace
}  // namespace platform
