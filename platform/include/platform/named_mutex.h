#pragma once
// Named mutexes: an in-process recursive mutex per name plus a per-user file lock (flock) in the runtime
// folder, so the name also excludes other processes of the same user.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
 public:
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();  // releases what this object still holds
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  void lock();
  bool try_lock();
  // Tries for at most `milliseconds`; true when the mutex is now held by the calling thread.
  bool try_lock_for(int milliseconds);
  void unlock();
  const std::string& name() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::string name_;
  int heldHere_ = 0;  // acquisitions through this object, released by the destructor
};

// The folder that holds the lock files: $XDG_RUNTIME_DIR/lum, else /tmp/lum-<uid>; created 0700.
std::string LockFolder();

}  // namespace platform
