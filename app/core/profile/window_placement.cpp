/*
 * Finds where a stored window rectangle may open on the present screens. KeepOnScreens first looks
 * for a screen that shows enough of the title bar and leaves the window's top left corner there.
 * Only when the loop ends without one is the window moved, to the screen chosen by overlap or
 * distance along the way. The arithmetic runs on 64-bit boxes and is narrowed to 32 bits in the
 * result.
 */
#include "core/profile/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace lum {

namespace {

constexpr std::int64_t kTitleBarHeight = 32;
constexpr std::int64_t kReachableWidth = 64;

// Edges in 64 bits: a stored rectangle may hold any 32-bit values.
struct Box {
  std::int64_t left, top, right, bottom;
  explicit Box(const WindowRect& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  Box(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) : left(l), top(t), right(r), bottom(b) {}
  // An inverted box counts as empty, which lets Intersection return crossed edges for boxes that
  // do not meet.
  std::int64_t Width() const { return std::max<std::int64_t>(right - left, 0); }
  std::int64_t Height() const { return std::max<std::int64_t>(bottom - top, 0); }
};

Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// How far apart two boxes are (0 when they touch or overlap).
std::int64_t Gap(const Box& a, const Box& b) {
  const std::int64_t dx = std::max({std::int64_t{0}, b.left - a.right, a.left - b.right});
  const std::int64_t dy = std::max({std::int64_t{0}, b.top - a.bottom, a.top - b.bottom});
  return dx + dy;
}

bool TitleBarReachable(const Box& window, const Box& screen) {
  const Box titleBar{window.left, window.top, window.right, window.top + std::min(window.Height(), kTitleBarHeight)};
  if (titleBar.top < screen.top || titleBar.bottom > screen.bottom) return false;
  const std::int64_t visible = Intersection(titleBar, screen).Width();
  // A title bar 50 wide must be visible in full, one 800 wide for 64 pixels. The second test
  // rejects an empty one, whose minimum would be 0.
  return visible >= std::min(titleBar.Width(), kReachableWidth) && visible > 0;
}

}  // namespace

WindowRect KeepOnScreens(const WindowRect& rect, std::span<const WindowRect> screens) {
  const Box window(rect);
  // The screen it overlaps most; without any overlap the nearest one.
  const WindowRect* target = nullptr;
  std::int64_t largest = 0;
  std::int64_t nearest = 0;
  for (const WindowRect& screen : screens) {
    const Box box(screen);
    if (box.Width() == 0 || box.Height() == 0) continue;
    if (TitleBarReachable(window, box)) {
      // In reach where it is, but never larger than that screen: a stored size is only bounded below.
      return WindowRect{rect.left, rect.top, static_cast<std::int32_t>(window.left + std::min(window.Width(), box.Width())),
                        static_cast<std::int32_t>(window.top + std::min(window.Height(), box.Height()))};
    }
    const Box common = Intersection(window, box);
    const std::int64_t area = common.Width() * common.Height();
    const std::int64_t gap = Gap(window, box);
    // Any overlap beats none, and gaps are compared only while nothing overlaps: with gaps of 300
    // and then 100 the second screen wins. On a tie the earlier screen stays.
    if (target == nullptr || area > largest || (largest == 0 && area == 0 && gap < nearest)) {
      target = &screen;
      largest = area;
      nearest = gap;
    }
  }
  if (target == nullptr) return rect;
  const Box screen(*target);
  const std::int64_t width = std::min(window.Width(), screen.Width());
  const std::int64_t height = std::min(window.Height(), screen.Height());
  // std::clamp needs ordered bounds, hence the shrinking first. A width of 800 on a screen from 0
  // to 1920 limits left to 0..1120, so a stored 5000 becomes 1120.
  const std::int64_t left = std::clamp(window.left, screen.left, screen.right - width);
  const std::int64_t top = std::clamp(window.top, screen.top, screen.bottom - height);
  return WindowRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
}

}  // namespace lum
