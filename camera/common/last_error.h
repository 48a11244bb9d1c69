#pragma once
// The latest failure or warning reported for one camera connection; shared by reference with the
// connection's view finder, capturer and property manager. Reports come from the user-interface thread and
// from the SDK's threads, so the record is guarded.

#include <cstdint>
#include <mutex>
#include <string>

namespace camera {

class LastError {
 public:
  void Set(std::string text, std::uint32_t code) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    code_ = code;
  }
  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  std::uint32_t Code() const {
    std::lock_guard lock(mutex_);
    return code_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::uint32_t code_ = 0;
};

}  // namespace camera
