#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <system_error>
#include <thread>

#include "lock_folder.h"
#include "platform/mutex.h"

namespace platform {

// Everything behind one name in this process: the owning thread with its recursion count, and the
// descriptor whose flock excludes other processes while the count is above zero.
struct NamedMutex::Shared {
  Mutex mutex;
  CondVar released;
  std::thread::id owner LUM_GUARDED_BY(mutex);  // set from the moment a thread starts taking the file lock
  int count LUM_GUARDED_BY(mutex) = 0;
  detail::UniqueFd file;  // none for an unnamed mutex, which is private to its object

  static std::shared_ptr<Shared> Open(const std::string& name);
  // One Shared per name while any object of that name exists.
  static std::shared_ptr<Shared> For(const std::string& name);

  // Gives the in-process ownership back (its holder's mutex lock held) and wakes the waiters.
  void Disown() LUM_REQUIRES(mutex) {
    owner = {};
    released.NotifyAll();
  }
};

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::shared_ptr<NamedMutex::Shared> NamedMutex::Shared::Open(const std::string& name) {
  auto shared = std::make_shared<Shared>();
  if (name.empty()) return shared;
  const detail::UniqueFd folder = detail::OpenLockFolder();
  const std::string file = detail::LockFileName(name);
  shared->file =
      detail::UniqueFd(::openat(folder.get(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!shared->file) throw std::system_error(errno, std::generic_category(), "cannot open lock file " + file);
  return shared;
}

std::shared_ptr<NamedMutex::Shared> NamedMutex::Shared::For(const std::string& name) {
  if (name.empty()) return Open(name);
  // Never destroyed, so that a static object may still open a named mutex while the process ends.
  static Mutex& registryMutex = *new Mutex;
  static auto& registry LUM_GUARDED_BY(registryMutex) = *new std::map<std::string, std::weak_ptr<Shared>>;
  MutexLock lock(registryMutex);
  std::erase_if(registry, [](const auto& item) { return item.second.expired(); });
  if (auto existing = registry[name].lock()) return existing;
  auto shared = Open(name);
  registry[name] = shared;
  return shared;
}

namespace {

// Takes the file lock; `wait` blocks, otherwise one attempt. False when another process holds it.
bool LockFile(const detail::UniqueFd& file, bool wait) {
  if (!file) return true;
  for (;;) {
    if (::flock(file.get(), LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    throw std::system_error(errno, std::generic_category(), "flock");
  }
}

void UnlockFile(const detail::UniqueFd& file) {
  if (file) ::flock(file.get(), LOCK_UN);
}

}  // namespace

NamedMutex::NamedMutex(std::string_view name) : shared_(Shared::For(std::string(name))), name_(name) {}

NamedMutex::~NamedMutex() {
  MutexLock lock(shared_->mutex);
  const int mine = std::min(heldHere_, shared_->count);
  if (mine <= 0) return;
  shared_->count -= mine;
  if (shared_->count == 0) {
    UnlockFile(shared_->file);
    shared_->Disown();
  }
}

void NamedMutex::lock() {
  Shared& s = *shared_;
  const auto self = std::this_thread::get_id();
  MutexLock lock(s.mutex);
  if (s.owner == self) {
    ++s.count;
    ++heldHere_;
    return;
  }
  while (s.owner != std::thread::id()) s.released.Wait(s.mutex);
  s.owner = self;
  lock.Unlock();
  try {
    LockFile(s.file, true);
  } catch (...) {
    lock.Lock();
    s.Disown();
    throw;
  }
  lock.Lock();
  s.count = 1;
  ++heldHere_;
}

bool NamedMutex::try_lock() { return try_lock_for(0); }

bool NamedMutex::try_lock_for(int milliseconds) {
  Shared& s = *shared_;
  const auto self = std::this_thread::get_id();
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  MutexLock lock(s.mutex);
  if (s.owner == self) {
    ++s.count;
    ++heldHere_;
    return true;
  }
  while (s.owner != std::thread::id()) {
    if (!s.released.WaitUntil(s.mutex, deadline) && s.owner != std::thread::id()) return false;
  }
  s.owner = self;
  lock.Unlock();
  // flock has no timed form: another process's lock is polled until the deadline.
  bool taken = false;
  try {
    for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(10))) {
      taken = LockFile(s.file, false);
      const auto now = Clock::now();
      if (taken || now >= deadline) break;
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    }
  } catch (...) {
    lock.Lock();
    s.Disown();
    throw;
  }
  lock.Lock();
  if (!taken) {
    s.Disown();
    return false;
  }
  s.count = 1;
  ++heldHere_;
  return true;
}

void NamedMutex::unlock() {
  Shared& s = *shared_;
  MutexLock lock(s.mutex);
  // As with the system's mutexes, only the owning thread releases; anyone else's unlock does nothing.
  if (s.owner != std::this_thread::get_id() || s.count == 0) return;
  if (heldHere_ > 0) --heldHere_;
  if (--s.count > 0) return;
  UnlockFile(s.file);
  s.Disown();
}

const std::string& NamedMutex::name() const { return name_; }

}  // namespace platform
