#pragma once
// SIGINT and SIGTERM (Ctrl+C in a terminal, the session ending) end the main window's run like "Выход", so
// the exit routine writes the configuration back and every camera is released properly.

#include <memory>

class QSocketNotifier;

namespace lum::ui {

class QuitOnTerminationSignals {
 public:
  // On the user-interface thread, once the QApplication exists. One instance per process.
  QuitOnTerminationSignals();
  // Restores the default handling.
  ~QuitOnTerminationSignals();
  QuitOnTerminationSignals(const QuitOnTerminationSignals&) = delete;
  QuitOnTerminationSignals& operator=(const QuitOnTerminationSignals&) = delete;

 private:
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lum::ui
