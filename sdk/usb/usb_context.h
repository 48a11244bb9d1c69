#pragma once
// One libusb context and the thread that handles its events: completions of the asynchronous transfers
// of every camera on the bus, and hot plug. The context ends when its last user lets go of it.
// The USB event thread is in docs/threading.md.

#include <libusb.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/worker_thread.h"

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
  // Runs libusb's callbacks, which only post (a bus change is posted to the windows that listen): a plain
  // join.
  platform::WorkerThread events_{platform::WorkerThread::JoinMode::kPlain};
};

}  // namespace usb
