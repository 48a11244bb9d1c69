/*
 * Checks that a recording window keeps each message with the thread that handled it, and that a
 * wait on it works from either side. In the first test the owner waits and has to run the worker's
 * messages itself; in the second a worker waits while the owner sends to its own window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/messages.h"
#include "platform/recording_window.h"
#include "platform/test_windows.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

TEST(RecordingWindow, RecordsMessagesWithTheirThreadAndWaitsForPostedOnes) {
  auto recorder = std::make_shared<RecordingWindow>(7);
  HWND window = RegisterWindow(recorder);
  WorkerThread worker;
  ASSERT_TRUE(worker.Start([&] {
    // This send blocks until the owner, inside its wait, answers with the 7 given to the
    // constructor. Only then is the post queued, which fixes the order of the two records.
    EXPECT_EQ(SendMessage(window, WM_CAPTURE_PROGRESS, 1, 50), 7);
    PostMessage(window, WM_BATTERY_STATUS, 2, 0);
  }));
  // The owner waits here for a message posted to its own window: the wait must dispatch it.
  EXPECT_TRUE(recorder->WaitForMessages(2, test::kSafetyTimeout));
  worker.Join();
  const auto messages = recorder->Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WM_CAPTURE_PROGRESS);
  EXPECT_EQ(messages[0].wParam, 1u);
  EXPECT_EQ(messages[0].lParam, 50);
  EXPECT_EQ(messages[1].message, WM_BATTERY_STATUS);
  for (const auto& m : messages) EXPECT_EQ(m.thread, std::this_thread::get_id());
  EXPECT_EQ(recorder->MessagesOf(WM_BATTERY_STATUS).size(), 1u);
  // No third message is coming, so this wait can end only by its timeout.
  EXPECT_FALSE(recorder->WaitForMessages(3, std::chrono::milliseconds(1)));
  UnregisterWindow(window);
}

TEST(RecordingWindow, AnotherThreadCanWaitForMessagesServedByTheOwner) {
  auto recorder = std::make_shared<RecordingWindow>();
  HWND window = RegisterWindow(recorder);
  bool sawThem = false;
  WorkerThread watcher;
  ASSERT_TRUE(watcher.Start([&] {
    sawThem = recorder->WaitUntil(
        [](const std::vector<RecordingWindow::Message>& m) { return m.size() == 1 && m[0].wParam == 3; },
        test::kSafetyTimeout);
  }));
  SendMessage(window, WM_APP, 3, 0);
  watcher.Join();
  EXPECT_TRUE(sawThem);
  UnregisterWindow(window);
}

}  // namespace
}  // namespace platform
