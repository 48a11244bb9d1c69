#pragma once
// A window owned by the test's thread that counts the messages it handles; SDK callbacks send to it to
// show that the SDK's waits keep serving the waiting thread's windows.

#include <atomic>
#include <memory>

#include "platform/window.h"

namespace sdktest {

class CountingWindow : public platform::Window {
 public:
  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return ++handled; }
  std::atomic<int> handled{0};
};

struct OwnedWindow {
  OwnedWindow() : window(std::make_shared<CountingWindow>()), handle(platform::RegisterWindow(window)) {}
  ~OwnedWindow() { platform::UnregisterWindow(handle); }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  std::shared_ptr<CountingWindow> window;
  HWND handle;
};

}  // namespace sdktest
