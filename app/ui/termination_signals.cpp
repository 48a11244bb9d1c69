/*
 * Turns SIGINT and SIGTERM into an ordinary end of the event loop by way of a pipe: the handler
 * writes a byte, and a notifier on the read end calls exit from the loop, where any code may run.
 * The pipe and notifier exist before the handlers are installed.
 */
#include "ui/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace lum::ui {

namespace {

// The write end of the pipe, for the handler; the handler does nothing else (async-signal-safe).
std::atomic<int> signalPipe{-1};

void OnSignal(int number) {
  // write may change errno, which the interrupted code may be about to check.
  const int saved = errno;
  const int fd = signalPipe.load();
  const unsigned char byte = static_cast<unsigned char>(number);
  if (fd >= 0) [[maybe_unused]]
    const auto written = ::write(fd, &byte, 1);
  errno = saved;
}

void Handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(number, &action, nullptr);
}

}  // namespace

QuitOnTerminationSignals::QuitOnTerminationSignals() {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  signalPipe.store(pipe_[1]);
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd = pipe_[0]] {
    unsigned char bytes[16];
    // The pipe does not block, so this drains it and stops when empty.
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit(0);
  });
  Handle(SIGINT, OnSignal);
  Handle(SIGTERM, OnSignal);
}

QuitOnTerminationSignals::~QuitOnTerminationSignals() {
  // The handlers go before the descriptors are closed, so a later signal cannot write to a closed
  // or reused one.
  Handle(SIGINT, SIG_DFL);
  Handle(SIGTERM, SIG_DFL);
  signalPipe.store(-1);
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

}  // namespace lum::ui
