#include "message_window.h"

namespace lumctl {

namespace {

// The live-view worker scales frames into the client area; frames are kept at their own size, so the
// area only has to be large enough never to matter.
constexpr RECT kClientArea{0, 0, 4096, 4096};

class FunctionWindow : public platform::Window {
 public:
  FunctionWindow(MessageWindow::Handler handler, MessageWindow::Drawer draw)
      : handler_(std::move(handler)), draw_(std::move(draw)) {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (handler_) handler_(message, wParam, lParam);
    return 0;
  }
  RECT ClientRect() const override { return draw_ ? kClientArea : RECT{}; }
  bool DrawDib(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT /*dest*/,
               const platform::LumaHistogram* /*histogram*/) override {
    return draw_ && draw_(header, pixels);
  }

 private:
  const MessageWindow::Handler handler_;
  const MessageWindow::Drawer draw_;  // set once; called from the live-view thread
};

}  // namespace

MessageWindow::MessageWindow(Handler handler) : MessageWindow(std::move(handler), nullptr) {}

MessageWindow::MessageWindow(Handler handler, Drawer draw)
    : handle_(platform::RegisterWindow(std::make_shared<FunctionWindow>(std::move(handler), std::move(draw)))) {}

MessageWindow::~MessageWindow() { platform::UnregisterWindow(handle_); }

}  // namespace lumctl
