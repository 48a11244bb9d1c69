#pragma once
// Test helpers: a window whose handler is a function, and a thread that owns windows and runs their loop.

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/message_loop.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/worker_thread.h"

namespace platform::test {

inline constexpr std::chrono::milliseconds kSafetyTimeout{10000};  // a net against hangs, never a measurement

class FunctionWindow : public Window {
 public:
  using Handler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
  explicit FunctionWindow(Handler handler) : handler_(std::move(handler)) {}
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override { return handler_(message, wParam, lParam); }
  void OnEnable(bool enabled) override {
    if (onEnable) onEnable(enabled);
  }
  std::function<void(bool)> onEnable;

 private:
  Handler handler_;
};

inline HWND RegisterFunctionWindow(FunctionWindow::Handler handler) {
  return RegisterWindow(std::make_shared<FunctionWindow>(std::move(handler)));
}

// A thread that registers a window with `handler` and serves its messages until destroyed. The
// destructor's join serves the destroying thread's messages, as every wait of the program does.
class WindowThread {
 public:
  explicit WindowThread(FunctionWindow::Handler handler) {
    auto registered = std::make_shared<std::promise<std::pair<HWND, std::thread::id>>>();
    auto started = registered->get_future();
    thread_.Start([this, handler = std::move(handler), registered]() mutable {
      registered->set_value({RegisterFunctionWindow(std::move(handler)), std::this_thread::get_id()});
      while (!stop_.load()) PumpMessagesUntil([this] { return stop_.load(); }, kSafetyTimeout);
    });
    std::tie(window_, id_) = started.get();
  }
  ~WindowThread() {
    stop_.store(true);
    PostMessage(window_, WM_NULL_FOR_TESTS, 0, 0);  // wakes the loop at once
    thread_.Join();
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND window() const { return window_; }
  std::thread::id id() const { return id_; }

  // Sent to wake the loop; handlers ignore it.
  static constexpr UINT WM_NULL_FOR_TESTS = 0;

 private:
  std::atomic<bool> stop_{false};
  WorkerThread thread_;
  HWND window_ = nullptr;
  std::thread::id id_;
};

}  // namespace platform::test
