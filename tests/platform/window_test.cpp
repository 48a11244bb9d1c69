// The window table and message delivery: dead handles, direct and cross-thread sends, posts, waits that
// serve, enabling, device-change broadcasts.

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/test_windows.h"
#include "platform/window.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

using test::FunctionWindow;
using test::kSafetyTimeout;
using test::RegisterFunctionWindow;
using test::WindowThread;

constexpr UINT kPing = WM_APP + 10;

TEST(WindowTable, DeadHandleAnswersZeroAndIsNeverReused) {
  std::atomic<int> calls{0};
  // Both windows count into the same variable, so a message for the dead handle that reached the
  // second window would be noticed as well.
  HWND first = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return ++calls; });
  ASSERT_TRUE(IsWindow(first));
  UnregisterWindow(first);
  HWND second = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return ++calls; });
  EXPECT_NE(second, first);

  // Three kinds of dead handle: one that used to be live, the null one, and a value that was not
  // handed out here.
  for (HWND dead : {first, HandleFromValue(0), HandleFromValue(0xDEADBEEF)}) {
    SCOPED_TRACE(HandleValue(dead));
    EXPECT_FALSE(IsWindow(dead));
    EXPECT_EQ(SendMessage(dead, kPing, 0, 0), 0);
    EXPECT_FALSE(PostMessage(dead, kPing, 0, 0));
    EXPECT_FALSE(EnableWindow(dead, false));
    EXPECT_FALSE(IsWindowEnabled(dead));
    // Filled with other values first, so the check below shows that the failing call clears the
    // rectangle.
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(dead, &rect));
    EXPECT_EQ(rect, RECT{});
  }
  // A refused post must not have left anything in the queue; if it had, this would run it.
  DispatchMessages();
  EXPECT_EQ(calls.load(), 0);
  UnregisterWindow(second);
}

TEST(WindowTable, SendOnOwnerThreadCallsDirectlyAndPassesExceptions) {
  const auto self = std::this_thread::get_id();
  HWND window = RegisterFunctionWindow([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    EXPECT_EQ(std::this_thread::get_id(), self);
    if (message == kPing) return static_cast<LRESULT>(wParam) + lParam;
    throw std::runtime_error("handler failed");
  });
  EXPECT_EQ(SendMessage(window, kPing, 40, 2), 42);
  // The handler throws for anything but kPing. On the owner thread the send is a plain call, so
  // the exception comes straight out of it.
  EXPECT_THROW(SendMessage(window, kPing + 1, 0, 0), std::runtime_error);
  UnregisterWindow(window);
}

TEST(WindowTable, CrossThreadSendRunsOnOwnerAndReturnsResult) {
  std::atomic<std::thread::id> ranOn{};
  WindowThread owner([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    // The WindowThread destructor posts message 0 with wParam 0 to wake its loop. Without this
    // line that message would reach the throw below, on the owner thread with no sender to take
    // the exception.
    if (message != kPing) return 0;
    ranOn = std::this_thread::get_id();
    if (wParam == 0) throw std::invalid_argument("zero");
    return static_cast<LRESULT>(wParam) * 2;
  });
  EXPECT_EQ(SendMessage(owner.window(), kPing, 21, 0), 42);
  EXPECT_EQ(ranOn.load(), owner.id());
  // A failure on the owner thread reaches the sender as it would in a direct call.
  EXPECT_THROW(SendMessage(owner.window(), kPing, 0, 0), std::invalid_argument);
}

TEST(WindowTable, ManySendersGetTheirOwnResults) {
  WindowThread owner(
      [](UINT, WPARAM wParam, LPARAM lParam) -> LRESULT { return static_cast<LRESULT>(wParam) * 1000 + lParam; });
  // kSends has to stay at 1000 or below, or two threads could expect the same number.
  constexpr int kThreads = 4, kSends = 200;
  std::atomic<int> wrong{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kSends; ++i) {
        if (SendMessage(owner.window(), kPing, t, i) != t * 1000 + i) ++wrong;
      }
    });
  }
  // A plain join is enough here, as the sends go to the owner's thread and need nothing from this
  // one.
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The deadlock the serving waits exist for: the UI thread waits for a worker that sends to a UI window.
TEST(WindowTable, JoiningAWorkerServesItsSendsToTheJoiningThread) {
  const auto ui = std::this_thread::get_id();
  HWND window = RegisterFunctionWindow([&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
    EXPECT_EQ(std::this_thread::get_id(), ui);
    return static_cast<LRESULT>(wParam) + 1;
  });
  // Needs no lock: the worker alone appends to it, and this thread reads it only after the join.
  std::vector<LRESULT> results;
  WorkerThread worker;
  ASSERT_TRUE(worker.Start([&] {
    for (WPARAM i = 0; i < 3; ++i) results.push_back(SendMessage(window, kPing, i, 0));
  }));
  worker.Join();
  EXPECT_EQ(results, (std::vector<LRESULT>{1, 2, 3}));
  UnregisterWindow(window);
}

// Two threads that send to each other's windows, one from inside a handler, both finish.
TEST(WindowTable, NestedSendsBetweenTwoThreadsDoNotDeadlock) {
  // Registered before the other thread starts, because that thread's handler reads the handle by
  // reference.
  HWND mine = RegisterFunctionWindow([](UINT, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 100; });
  WindowThread other([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message != kPing) return 0;
    // Runs while the main thread waits in its own send: the main thread must serve this one.
    return SendMessage(mine, kPing, wParam, 0) * 2;
  });
  // The inner send gives 1 + 100 = 101, and the outer handler doubles it to 202.
  EXPECT_EQ(SendMessage(other.window(), kPing, 1, 0), 202);
  UnregisterWindow(mine);
}

TEST(WindowTable, PostedMessagesWaitForTheLoopAndKeepTheirOrder) {
  std::vector<WPARAM> seen;
  // Declared before it is registered so that the handler can capture it by reference and post to
  // its own window.
  HWND window = HandleFromValue(0);
  window = RegisterFunctionWindow([&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
    seen.push_back(wParam);
    if (wParam == 2) PostMessage(window, kPing, 99, 0);  // must not run within the same dispatch
    return 0;
  });
  for (WPARAM i = 1; i <= 3; ++i) ASSERT_TRUE(PostMessage(window, kPing, i, 0));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ServeSentMessages(), 0);  // posted messages are not sent messages
  EXPECT_TRUE(seen.empty());
  // Message 2 posts 99 behind message 3, yet this call runs just the three that were queued when
  // it began. A handler that keeps posting to itself thus cannot hold the loop forever. The 99 is
  // left for the next call.
  EXPECT_EQ(DispatchMessages(), 3);
  EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_EQ(DispatchMessages(), 1);
  EXPECT_EQ(seen.back(), 99u);
  UnregisterWindow(window);
}

TEST(WindowTable, MessagesQueuedForAWindowThatGoesAwayAreNotDelivered) {
  std::atomic<int> calls{0};
  HWND window = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return ++calls; });
  std::atomic<bool> queued{false};
  // The hook reports that something has reached this thread's queue, which lets the test wait for
  // the send without serving it.
  SetMessageWakeHook([&] {
    queued = true;
    queued.notify_all();
  });
  ASSERT_TRUE(PostMessage(window, kPing, 0, 0));
  // The post has already set the flag. Without this reset the wait below could return before the
  // send is queued.
  queued = false;
  // Starts at -1, so that a 0 at the end must have come from the send.
  std::atomic<LRESULT> sentResult{-1};
  std::thread sender([&] { sentResult = SendMessage(window, kPing, 0, 0); });
  queued.wait(false);  // a plain wait: the send stays queued here
  SetMessageWakeHook({});
  UnregisterWindow(window);
  // Unregistering leaves both entries in the queue. Running them also answers the blocked sender
  // with 0, so this has to come before the plain join, which would otherwise never end.
  EXPECT_EQ(DispatchMessages(), 2);  // both run, and find no window
  sender.join();
  EXPECT_EQ(sentResult.load(), 0);
  EXPECT_EQ(calls.load(), 0);
}

TEST(WindowTable, WindowsOfAnEndedThreadAreGoneAndItsPendingSendsAnswerZero) {
  std::atomic<int> calls{0};
  HWND window = nullptr;
  std::atomic<bool> sendQueued{false};
  // The main thread may read the handle only after the owner has stored it; the latch gives that
  // order.
  std::latch registered(1);
  std::thread owner([&] {
    window = RegisterFunctionWindow([&](UINT, WPARAM, LPARAM) { return ++calls; });
    SetMessageWakeHook([&] {
      sendQueued = true;
      sendQueued.notify_all();
    });
    // Comes after the hook is set. If the send could arrive earlier, the flag might stay false and
    // the owner would wait forever.
    registered.count_down();
    sendQueued.wait(false);  // then ends without serving the send that reached it
  });
  registered.wait();
  // Nobody serves this send. It returns because the end of the owner thread answers what is still
  // pending with 0.
  const LRESULT result = SendMessage(window, kPing, 0, 0);
  owner.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls.load(), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessage(window, kPing, 0, 0));
}

TEST(WindowTable, WakeHookRunsForEveryQueuedMessageUntilRemoved) {
  HWND window = RegisterFunctionWindow([](UINT, WPARAM, LPARAM) { return LRESULT{7}; });
  std::atomic<int> wakes{0};
  SetMessageWakeHook([&] { ++wakes; });
  PostMessage(window, kPing, 0, 0);
  std::thread sender([&] { EXPECT_EQ(SendMessage(window, kPing, 0, 0), 7); });
  // The condition turns true once the post and the send have both been queued, in whichever order
  // they came.
  PumpMessagesUntil([&] { return wakes.load() >= 2; }, kSafetyTimeout);
  // The send is served by the pump; once served the sender returns.
  PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(0));
  sender.join();
  // One wake for each queued message; serving them adds none.
  EXPECT_EQ(wakes.load(), 2);
  SetMessageWakeHook({});
  PostMessage(window, kPing, 0, 0);
  EXPECT_EQ(wakes.load(), 2);
  // Takes the last post out of the queue, which later tests on this thread would otherwise share.
  DispatchMessages();
  UnregisterWindow(window);
}

TEST(WindowTable, EnableWindowReportsThePreviousStateAndNotifiesOnlyChangesOnTheOwner) {
  std::vector<bool> notified;
  std::atomic<std::thread::id> notifiedOn{};
  auto window = std::make_shared<FunctionWindow>([](UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  // The callback fills the vector without a lock, relying on the rule tested here: it runs on the
  // owner thread even when a worker makes the change.
  window->onEnable = [&](bool enabled) {
    notified.push_back(enabled);
    notifiedOn = std::this_thread::get_id();
  };
  HWND handle = RegisterWindow(window);
  EXPECT_TRUE(IsWindowEnabled(handle));
  // The result is true when the window was disabled before the call, not when the call succeeded.
  EXPECT_FALSE(EnableWindow(handle, true));  // was enabled; no change
  EXPECT_FALSE(EnableWindow(handle, false));
  EXPECT_FALSE(IsWindowEnabled(handle));
  EXPECT_TRUE(EnableWindow(handle, false));  // was disabled; no change
  bool fromWorker = false;
  WorkerThread worker;
  // Needs the serving join below, since the notification has to run on this thread.
  ASSERT_TRUE(worker.Start([&] { fromWorker = EnableWindow(handle, true); }));
  worker.Join();
  EXPECT_TRUE(fromWorker);
  EXPECT_TRUE(IsWindowEnabled(handle));
  // Four calls were made on the live window, but only two changed its state: the first disable and
  // the worker's enable.
  EXPECT_EQ(notified, (std::vector<bool>{false, true}));
  EXPECT_EQ(notifiedOn.load(), std::this_thread::get_id());
  UnregisterWindow(handle);
}

TEST(WindowTable, DeviceChangeIsPostedToReceiversOnly) {
  std::vector<std::pair<UINT, WPARAM>> received;
  // The three windows share this handler, so a message delivered to the bystander or to the dead
  // window would raise the count too.
  auto handler = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    received.emplace_back(message, wParam);
    return 0;
  };
  HWND receiver = RegisterFunctionWindow(handler);
  HWND bystander = RegisterFunctionWindow(handler);
  HWND gone = RegisterFunctionWindow(handler);
  AddDeviceChangeReceiver(receiver);
  AddDeviceChangeReceiver(receiver);  // registering twice still delivers once
  AddDeviceChangeReceiver(gone);
  // Unregistered without being removed from the receivers: a dead entry in that list must not
  // disturb the broadcast.
  UnregisterWindow(gone);
  BroadcastDeviceChange();
  EXPECT_TRUE(received.empty());  // posted, not sent
  DispatchMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (std::pair{WM_DEVICECHANGE, DBT_DEVNODES_CHANGED}));
  RemoveDeviceChangeReceiver(receiver);
  BroadcastDeviceChange();
  DispatchMessages();
  // The count is unchanged, so one removal is enough even though the receiver was added twice.
  EXPECT_EQ(received.size(), 1u);
  UnregisterWindow(receiver);
  UnregisterWindow(bystander);
}

}  // namespace
}  // namespace platform
