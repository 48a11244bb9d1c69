#pragma once
// A stored main window rectangle kept within reach: a profile written with another monitor layout must
// not open the window where no screen shows it.

#include <span>

#include "core/profile/window_rect.h"

namespace lum {

// `rect` where it is when its title bar (its top 32 pixels) lies on one of `screens` for at least 64 pixels
// of its width (or all of it); otherwise moved onto the screen it overlaps most (the nearest one when it
// overlaps none). Either way shrunk to that screen's size when larger. Unchanged without screens.
WindowRect KeepOnScreens(const WindowRect& rect, std::span<const WindowRect> screens);

}  // namespace lum
