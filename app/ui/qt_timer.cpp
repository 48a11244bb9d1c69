/*
 * Runs the given callback at each timeout of a repeating QTimer, from the event loop of its
 * thread.
 */
#include "ui/qt_timer.h"

namespace lum::ui {

QtTimer::QtTimer(std::function<void()> onTimeout) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [onTimeout = std::move(onTimeout)] { onTimeout(); });
}

void QtTimer::Start(std::chrono::milliseconds period) { timer_.start(period); }

}  // namespace lum::ui
