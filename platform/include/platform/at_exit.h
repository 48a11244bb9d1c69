#pragma once
// Runs a function when the static objects are destroyed at process exit. Made a function-local static
// right after a never-destroyed object, it ends that object's work (threads, open files) at the point where
// the object itself would have been destroyed, while the object stays usable by later destructors.

#include <functional>
#include <utility>

namespace platform {

class AtExit {
 public:
  explicit AtExit(std::function<void()> work) : work_(std::move(work)) {}
  ~AtExit() {
    if (work_) work_();
  }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  std::function<void()> work_;
};

}  // namespace platform
