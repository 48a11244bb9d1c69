#include "ui/message_pump.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

#include "platform/message_loop.h"

namespace lum::ui {

namespace {
constexpr std::chrono::milliseconds kNestedDispatchInterval{10};
}  // namespace

QtMessagePump::QtMessagePump() {
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
  // While a handler runs it may open a modal box, whose nested loop must go on running our messages (the
  // live view behind the box). GLib's event loop does not watch a socket notifier again while its own
  // notification is still on the stack, so for as long as the messages run, a timer dispatches them too.
  fallback_ = std::make_unique<QTimer>();
  fallback_->setInterval(kNestedDispatchInterval);
  QObject::connect(fallback_.get(), &QTimer::timeout, [] { platform::DispatchMessages(); });
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    std::uint64_t count = 0;
    // Emptied before dispatching: a message queued from here on wakes the loop again.
    while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    if (dispatchDepth_++ == 0) fallback_->start();
    platform::DispatchMessages();
    if (--dispatchDepth_ == 0) fallback_->stop();
  });
  platform::SetMessageWakeHook([fd = wakeFd_] {
    const std::uint64_t one = 1;
    // Never blocks: the counter cannot fill up before the loop reads it.
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
  });
  // Messages queued before the hook existed.
  platform::DispatchMessages();
}

QtMessagePump::~QtMessagePump() {
  platform::SetMessageWakeHook({});
  notifier_.reset();
  fallback_.reset();
  ::close(wakeFd_);
}

}  // namespace lum::ui
