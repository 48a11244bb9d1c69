#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/messages.h"
#include "platform/mutex.h"
#include "platform/window.h"
#include "thread_queue.h"

namespace platform {

namespace {

struct Entry {
  std::shared_ptr<Window> window;
  std::shared_ptr<detail::ThreadQueue> owner;
  bool enabled = true;
};

// The process-wide table of live windows. Handlers never run under its lock: callers copy what they need.
class WindowTable {
 public:
  HWND Add(std::shared_ptr<Window> window, std::shared_ptr<detail::ThreadQueue> owner) {
    MutexLock lock(mutex_);
    const std::uintptr_t value = next_++;
    windows_.emplace(value, Entry{std::move(window), std::move(owner), true});
    return HandleFromValue(value);
  }

  void Remove(HWND window) {
    std::shared_ptr<Window> last;  // released after the lock, in case its destructor uses the table
    MutexLock lock(mutex_);
    auto it = windows_.find(HandleValue(window));
    if (it == windows_.end()) return;
    last = std::move(it->second.window);
    windows_.erase(it);
    std::erase(receivers_, HandleValue(window));
  }

  void RemoveOwnedBy(const detail::ThreadQueue* owner) {
    std::vector<std::shared_ptr<Window>> gone;
    MutexLock lock(mutex_);
    std::erase_if(windows_, [&](auto& item) LUM_REQUIRES(mutex_) {
      if (item.second.owner.get() != owner) return false;
      gone.push_back(std::move(item.second.window));
      std::erase(receivers_, item.first);
      return true;
    });
  }

  std::optional<Entry> Find(HWND window) {
    MutexLock lock(mutex_);
    auto it = windows_.find(HandleValue(window));
    if (it == windows_.end()) return std::nullopt;
    return it->second;
  }

  // Sets the enabled flag; the window when the state changed, plus whether it was disabled before.
  std::optional<std::pair<std::shared_ptr<Window>, bool>> SetEnabled(HWND window, bool enable) {
    MutexLock lock(mutex_);
    auto it = windows_.find(HandleValue(window));
    if (it == windows_.end()) return std::nullopt;
    const bool wasDisabled = !it->second.enabled;
    it->second.enabled = enable;
    return std::pair{wasDisabled == enable ? it->second.window : nullptr, wasDisabled};
  }

  void AddReceiver(HWND window) {
    MutexLock lock(mutex_);
    const std::uintptr_t value = HandleValue(window);
    if (!windows_.contains(value)) return;
    if (std::find(receivers_.begin(), receivers_.end(), value) == receivers_.end()) receivers_.push_back(value);
  }

  void RemoveReceiver(HWND window) {
    MutexLock lock(mutex_);
    std::erase(receivers_, HandleValue(window));
  }

  std::vector<std::uintptr_t> Receivers() {
    MutexLock lock(mutex_);
    return receivers_;
  }

 private:
  Mutex mutex_;
  std::unordered_map<std::uintptr_t, Entry> windows_ LUM_GUARDED_BY(mutex_);
  std::vector<std::uintptr_t> receivers_ LUM_GUARDED_BY(mutex_);
  std::uintptr_t next_ LUM_GUARDED_BY(mutex_) =
      1;  // handles are never reused, so a stale one can never reach a new window
};

// Never destroyed: static objects of a program or of a library may still send to, post to or unregister
// windows while the process ends, in whatever order their destructors run.
WindowTable& Table() {
  static WindowTable& table = *new WindowTable;
  return table;
}

bool OnOwnerThread(const Entry& entry) { return entry.owner->Owner() == std::this_thread::get_id(); }

// Runs `work` on the window's owner thread and returns its result; 0 for a dead handle.
LRESULT RunOnOwner(HWND window, const std::function<LRESULT()>& work) {
  auto entry = Table().Find(window);
  if (!entry) return 0;
  if (OnOwnerThread(*entry)) return work();
  return detail::SendToThread(*entry->owner, work);
}

}  // namespace

namespace detail {
void ForgetWindowsOf(const ThreadQueue* owner) { Table().RemoveOwnedBy(owner); }
}  // namespace detail

HWND RegisterWindow(std::shared_ptr<Window> window) {
  if (!window) return nullptr;
  return Table().Add(std::move(window), detail::CurrentQueue());
}

void UnregisterWindow(HWND window) { Table().Remove(window); }

bool IsWindow(HWND window) { return Table().Find(window).has_value(); }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunOnOwner(window, [=]() -> LRESULT {
    // Looked up again on the owner thread: the window may have gone while the call was queued.
    auto entry = Table().Find(window);
    return entry ? entry->window->OnMessage(message, wParam, lParam) : 0;
  });
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto entry = Table().Find(window);
  if (!entry) return false;
  return entry->owner->QueuePosted([=] {
    if (auto target = Table().Find(window)) target->window->OnMessage(message, wParam, lParam);
  });
}

bool EnableWindow(HWND window, bool enable) {
  return RunOnOwner(window, [=]() -> LRESULT {
           auto change = Table().SetEnabled(window, enable);
           if (!change) return 0;
           if (change->first) change->first->OnEnable(enable);
           return change->second ? 1 : 0;
         }) != 0;
}

bool IsWindowEnabled(HWND window) {
  auto entry = Table().Find(window);
  return entry && entry->enabled;
}

bool GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return false;
  auto entry = Table().Find(window);
  *rect = entry ? entry->window->ClientRect() : RECT{};
  return entry.has_value();
}

bool DrawDib(HWND window, const BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
             const LumaHistogram* histogram) {
  if (pixels == nullptr || PaintableDibBytes(header) == 0) return false;
  auto entry = Table().Find(window);
  return entry && entry->window->DrawDib(header, pixels, dest, histogram);
}

bool WantsHistogram(HWND window) {
  auto entry = Table().Find(window);
  return entry && entry->window->WantsHistogram();
}

void AddDeviceChangeReceiver(HWND window) { Table().AddReceiver(window); }

void RemoveDeviceChangeReceiver(HWND window) { Table().RemoveReceiver(window); }

void BroadcastDeviceChange() {
  for (std::uintptr_t value : Table().Receivers()) {
    PostMessage(HandleFromValue(value), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
  }
}

}  // namespace platform
