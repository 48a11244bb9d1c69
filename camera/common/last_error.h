#pragma once
// The latest failure or warning reported for one camera connection; shared by reference with the
// connection's view finder, capturer and property manager. Reports come from the user-interface thread and
// from the SDK's threads, so the record is guarded.

#include <cstdint>
#include <string>

#include "platform/mutex.h"

namespace camera {

class LastError {
 public:
  void Set(std::string text, std::uint32_t code) {
    platform::MutexLock lock(mutex_);
    text_ = std::move(text);
    code_ = code;
  }
  std::string Text() const {
    platform::MutexLock lock(mutex_);
    return text_;
  }
  std::uint32_t Code() const {
    platform::MutexLock lock(mutex_);
    return code_;
  }

 private:
  mutable platform::Mutex mutex_;
  std::string text_ LUM_GUARDED_BY(mutex_);
  std::uint32_t code_ LUM_GUARDED_BY(mutex_) = 0;
};

}  // namespace camera
