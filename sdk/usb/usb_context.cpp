#include "usb/usb_context.h"

namespace usb {

std::shared_ptr<Context> Context::Start(std::string& error) {
  libusb_context* context = nullptr;
  if (const int r = libusb_init(&context); r != LIBUSB_SUCCESS) {
    error = std::string("libusb cannot start: ") + libusb_strerror(r);
    return nullptr;
  }
  std::shared_ptr<Context> started(new Context(context));
  if (!started->events_.Start([raw = started.get()] { raw->HandleEvents(); })) {
    error = "libusb cannot start: no thread for its events";
    return nullptr;  // the destructor ends the context
  }
  return started;
}

Context::Context(libusb_context* context) : context_(context) {}

Context::~Context() {
  stop_ = true;
  libusb_interrupt_event_handler(context_);
  events_.Join();
  libusb_exit(context_);
}

void Context::HandleEvents() {
  while (!stop_) {
    // Woken at once by a completion, a hot plug event or the interrupt of the destructor.
    timeval wait{1, 0};
    libusb_handle_events_timeout_completed(context_, &wait, nullptr);
  }
}

}  // namespace usb
