#include "ui/message_pump.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/message_loop.h"

namespace lum::ui {

QtMessagePump::QtMessagePump() {
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd = wakeFd_] {
    std::uint64_t count = 0;
    // Emptied before dispatching: a message queued from here on wakes the loop again.
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    platform::DispatchMessages();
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
  ::close(wakeFd_);
}

}  // namespace lum::ui
