#include "stop_signal.h"

#include <atomic>
#include <csignal>

namespace lumctl {

namespace {

// The one piece of state a signal handler may touch.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { stopSignal.store(signal); }

}  // namespace

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopSignal.load() != 0; }

int StopSignal() { return stopSignal.load(); }

}  // namespace lumctl
