#pragma once
// One libusb context and the thread that handles its events: completions of the asynchronous transfers
// of every camera on the bus, and hot plug. The context ends when its last user lets go of it.

#include <libusb.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace usb {

class Context {
 public:
  // Null with `error` set when libusb cannot start here (no USB support on this machine).
  static std::shared_ptr<Context> Start(std::string& error);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  libusb_context* Get() const { return context_; }

 private:
  explicit Context(libusb_context* context);
  void HandleEvents();

  libusb_context* const context_;
  std::atomic<bool> stop_{false};
  std::thread events_;
};

}  // namespace usb
