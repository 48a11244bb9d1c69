#pragma once
// Timers of the services interface bound to QTimer, precise (Qt::PreciseTimer): a series' pauses are
// the interval, not the interval give or take the coarse timers' 5 % slack.

#include <QTimer>

#include <functional>

#include "core/services.h"

namespace lum::ui {

class QtTimer : public Timer {
 public:
  explicit QtTimer(std::function<void()> onTimeout);
  void Start(std::chrono::milliseconds period) override;
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace lum::ui
