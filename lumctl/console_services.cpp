#include "console_services.h"

#include <algorithm>
#include <cstdio>

#include "core/texts.h"
#include "platform/message_loop.h"
#include "stop_signal.h"

namespace lumctl {

using Clock = std::chrono::steady_clock;
// How soon a wait looks again for Ctrl-C or SIGTERM when no message or timer wakes it.
constexpr std::chrono::milliseconds kStopLook{100};

// A timer of the command's loop: due `period` after it was started, then every period until stopped.
class LoopTimer : public lum::Timer {
 public:
  LoopTimer(ConsoleServices& owner, std::function<void()> onTimeout) : owner_(owner), onTimeout_(std::move(onTimeout)) {
    owner_.timers_.push_back(this);
  }
  ~LoopTimer() override { std::erase(owner_.timers_, this); }
  LoopTimer(const LoopTimer&) = delete;
  LoopTimer& operator=(const LoopTimer&) = delete;

  void Start(std::chrono::milliseconds period) override {
    period_ = period;
    due_ = Clock::now() + period;
    active_ = true;
  }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }

  bool Due(Clock::time_point now) const { return active_ && now >= due_; }
  Clock::time_point DueAt() const { return due_; }
  void Fire() {
    due_ += std::max(period_, std::chrono::milliseconds(1));
    onTimeout_();  // may stop, restart or destroy timers, this one included
  }

 private:
  ConsoleServices& owner_;
  std::function<void()> onTimeout_;
  std::chrono::milliseconds period_{0};
  Clock::time_point due_;
  bool active_ = false;
};

ConsoleServices::ConsoleServices() = default;

ConsoleServices::~ConsoleServices() = default;

void ConsoleServices::MessageBox(const std::string& text) {
  std::fprintf(stderr, "lumctl: %s\n", ConsoleText(text).c_str());
}

std::unique_ptr<lum::Timer> ConsoleServices::MakeTimer(std::function<void()> onTimeout) {
  return std::make_unique<LoopTimer>(*this, std::move(onTimeout));
}

void ConsoleServices::RunDueTimers() {
  // One due timer at a time, looked up afresh: a timer's function may stop or destroy others.
  for (;;) {
    const auto now = Clock::now();
    const auto due = std::find_if(timers_.begin(), timers_.end(), [now](LoopTimer* timer) { return timer->Due(now); });
    if (due == timers_.end()) return;
    (*due)->Fire();
  }
}

std::optional<Clock::time_point> ConsoleServices::NextDue() const {
  std::optional<Clock::time_point> next;
  for (const LoopTimer* timer : timers_) {
    if (timer->Active() && (!next || timer->DueAt() < *next)) next = timer->DueAt();
  }
  return next;
}

bool ConsoleServices::RunUntil(const std::function<bool()>& done, bool stoppable) {
  const auto stopped = [stoppable] { return stoppable && StopRequested(); };
  // done() is asked once per look, so it may take what it waits for.
  bool finished = done();
  while (!finished && !stopped()) {
    // The thread sleeps until a message, the next timer or the next look for a stop signal (a signal
    // handler cannot wake it); a timer started meanwhile earlier than the wake-up ends the sleep.
    const Clock::time_point wakeAt = std::min(NextDue().value_or(Clock::time_point::max()), Clock::now() + kStopLook);
    platform::PumpMessagesUntilWoken(
        [&] {
          RunDueTimers();
          finished = done();
          return finished || stopped() || NextDue().value_or(Clock::time_point::max()) < wakeAt;
        },
        std::chrono::ceil<std::chrono::milliseconds>(std::max(wakeAt - Clock::now(), Clock::duration::zero())));
  }
  return finished;
}

std::string ConsoleText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  for (const lum::text::Text part : {lum::text::kErrorLabel, lum::text::kReasonLabel}) {
    const std::string label = lum::Tr(part) + "\t";
    if (const auto at = text.find(label); at != std::string::npos) text.erase(at, label.size());
  }
  // "what\nwhy" of the error box: one line, what first.
  for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, " ");
  for (auto at = text.find('\t'); at != std::string::npos; at = text.find('\t', at)) text.replace(at, 1, " ");
  return text;
}

}  // namespace lumctl
