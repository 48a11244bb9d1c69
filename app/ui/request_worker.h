#pragma once
// A thread of its own for the reads of pictures the windows ask for (a small picture of each shot, the
// review view's whole pictures and its strip of small ones), so that no read holds the window up. Only the
// newest requests count: a request replaces those still waiting (the one being run finishes). Each result
// is posted to the owner's window, where `ready` takes it with Take. The program's threads:
// docs/threading.md.

#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/mutex.h"
#include "platform/win_types.h"
#include "platform/window.h"
#include "platform/worker_thread.h"
#include "ui/adapters/handler_window.h"

namespace lum::ui {

template <typename Job, typename Result>
class RequestWorker {
 public:
  // `work` runs on the worker thread; `ready` on the calling (user-interface) thread after each result,
  // while `owner` exists.
  RequestWorker(QWidget* owner, std::function<Result(const Job&)> work, std::function<void()> ready)
      : work_(std::move(work)) {
    notify_ = HandlerWindow::Register(owner, [ready = std::move(ready)](UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == kResultReady && ready) ready();
      return 0;
    });
    worker_.Start([this] { Run(); });
  }
  ~RequestWorker() {  // waits for a job in progress
    {
      platform::MutexLock lock(mutex_);
      stop_ = true;
    }
    wake_.NotifyAll();
    worker_.Join();
    platform::UnregisterWindow(notify_);
  }
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  void Request(Job job) {
    std::vector<Job> jobs;
    jobs.push_back(std::move(job));
    Request(std::move(jobs));
  }
  // The jobs run in this order, instead of any still waiting.
  void Request(std::vector<Job> jobs) {
    {
      platform::MutexLock lock(mutex_);
      pending_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    wake_.NotifyAll();
  }
  // The oldest result not taken yet, taken once.
  std::optional<Result> Take() {
    platform::MutexLock lock(mutex_);
    if (results_.empty()) return std::nullopt;
    Result result = std::move(results_.front());
    results_.pop_front();
    return result;
  }

 private:
  static constexpr UINT kResultReady = 0x8101;

  void Run() {
    for (;;) {
      std::optional<Job> job;
      {
        platform::MutexLock lock(mutex_);
        wake_.Wait(mutex_, [this]() LUM_REQUIRES(mutex_) { return stop_ || !pending_.empty(); });
        if (stop_) return;
        job = std::move(pending_.front());
        pending_.pop_front();
      }
      Result result = work_(*job);
      {
        platform::MutexLock lock(mutex_);
        results_.push_back(std::move(result));
      }
      platform::PostMessage(notify_, kResultReady, 0, 0);
    }
  }

  const std::function<Result(const Job&)> work_;  // set before the thread starts, then only read
  HWND notify_ = nullptr;
  platform::Mutex mutex_;
  platform::CondVar wake_;
  std::deque<Job> pending_ LUM_GUARDED_BY(mutex_);
  std::deque<Result> results_ LUM_GUARDED_BY(mutex_);
  bool stop_ LUM_GUARDED_BY(mutex_) = false;
  platform::WorkerThread worker_;
};

}  // namespace lum::ui
