/*
 * Models a trackbar's state behind window messages. Each message runs under mutex_, and setting
 * the position or either range end clamps the position again, so it stays in the range. Snapshot
 * and ValueNames hand out copies.
 */
#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "platform/mutex.h"
#include "platform/reference_controls.h"

namespace platform {

namespace {

// Positions and range ends are 32-bit values, whatever the width of LPARAM.
std::int32_t Long(LPARAM value) { return static_cast<std::int32_t>(value); }

// Into the range; with the ends crossed (minimum above maximum) the minimum wins.
std::int32_t Clamp(std::int32_t position, const ReferenceTrackbar::State& s) {
  // With range 0 to 10, position 15 gives 10; with minimum 20 and maximum 10 it gives 20.
  return std::max(s.rangeMin, std::min(position, s.rangeMax));
}

}  // namespace

LRESULT ReferenceTrackbar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  MutexLock lock(mutex_);
  State& s = state_;
  switch (message) {
    case TBM_GETPOS: return s.position;
    case TBM_GETRANGEMIN: return s.rangeMin;
    case TBM_GETRANGEMAX: return s.rangeMax;
    case TBM_GETPAGESIZE: return s.pageSize;
    case TBM_GETLINESIZE: return s.lineSize;
    case TBM_SETPOS: s.position = Clamp(Long(lParam), s); return 0;
    case TBM_SETRANGEMIN:
      s.rangeMin = Long(lParam);
      // Range ends arrive one at a time, so the order can move the position: at 5 in 0 to 10, a
      // new minimum of 20 moves it to 20, and a later maximum of 30 leaves it there.
      s.position = Clamp(s.position, s);
      return 0;
    case TBM_SETRANGEMAX:
      s.rangeMax = Long(lParam);
      s.position = Clamp(s.position, s);
      return 0;
    // The reply is the previous size, as exchange returns the old value.
    case TBM_SETPAGESIZE: return std::exchange(s.pageSize, Long(lParam));
    case TBM_SETLINESIZE: return std::exchange(s.lineSize, Long(lParam));
    case TBM_SETVALUENAMES: {
      const auto* names = reinterpret_cast<const std::u16string*>(lParam);
      // A null pointer clears the names whatever count came with it.
      if (names == nullptr) wParam = 0;
      names_.assign(names, names + wParam);
      return 0;
    }
    default: return 0;
  }
}

std::vector<std::u16string> ReferenceTrackbar::ValueNames() const {
  MutexLock lock(mutex_);
  return names_;
}

ReferenceTrackbar::State ReferenceTrackbar::Snapshot() const {
  MutexLock lock(mutex_);
  return state_;
}

}  // namespace platform
