/*
 * Stores the main window's rectangle as a flag followed by four integers, and decides by size
 * whether a rectangle read back is used.
 */
#include "core/profile/main_window_record.h"

#include "core/profile/binary_archive.h"

namespace lum {

namespace {
constexpr std::int64_t kSmallestIgnoredWidth = 320;
constexpr std::int64_t kSmallestIgnoredHeight = 340;
}  // namespace

void WriteMainWindowRecord(ArchiveWriter& out, const std::optional<WindowRect>& window) {
  out.Bool(window.has_value());
  if (!window) return;
  out.Int(window->left);
  out.Int(window->top);
  out.Int(window->right);
  out.Int(window->bottom);
}

std::optional<WindowRect> ReadMainWindowRecord(ArchiveReader& in) {
  if (!in.Bool()) return std::nullopt;
  WindowRect rect;
  rect.left = in.Int();
  rect.top = in.Int();
  rect.right = in.Int();
  rect.bottom = in.Int();
  return rect;
}

bool RestorableMainWindowRect(const WindowRect& rect) {
  // Both limits are exclusive: 320 by 340 is rejected, 321 by 341 passes. An inverted rectangle
  // has a negative width or height and fails too.
  return rect.Width() > kSmallestIgnoredWidth && rect.Height() > kSmallestIgnoredHeight;
}

}  // namespace lum
