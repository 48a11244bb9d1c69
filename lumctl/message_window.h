#pragma once
// A platform window of the command's thread whose messages go to a function, registered for as long as
// the object lives.

#include <functional>
#include <memory>

#include "platform/window.h"

namespace lumctl {

class MessageWindow {
 public:
  using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

  explicit MessageWindow(Handler handler);
  // A window that also paints: frames drawn into it go to `draw` (from the live-view thread).
  using Drawer = std::function<bool(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels)>;
  MessageWindow(Handler handler, Drawer draw);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND Handle() const { return handle_; }

 private:
  HWND handle_ = nullptr;
};

}  // namespace lumctl
