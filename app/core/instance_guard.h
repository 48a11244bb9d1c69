#pragma once
// One running copy of the program per user: the named mutex "Korvel Lumetra application launched".

#include <memory>
#include <string>

namespace platform {
class NamedMutex;
}

namespace lum {

inline constexpr const char* kInstanceMutexName = "Korvel Lumetra application launched";

class InstanceGuard {
 public:
  enum class Result { Acquired, AnotherInstance, Failed };

  InstanceGuard();
  ~InstanceGuard();  // the lock goes with the process (or with this object)
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Waits at most 100 ms for the mutex. Failed (with `error` set) when the lock itself cannot be used.
  Result Acquire(std::string* error);

 private:
  std::unique_ptr<platform::NamedMutex> mutex_;
};

}  // namespace lum
