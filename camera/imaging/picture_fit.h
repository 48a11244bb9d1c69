#pragma once
// Where a picture goes in a window's client area: aspect ratio kept, as large as fits, centred.

#include <cstdint>
#include <optional>

#include "platform/win_types.h"

namespace camera {

// The ratios are rounded to single precision and the fitted side, computed from them, is truncated toward
// zero, so a picture of the area's own ratio may come out one pixel short (320x240 in 400x300 gives 400x299). Nothing
// (nullopt) for an empty picture or area.
std::optional<RECT> FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth,
                               std::int32_t areaHeight);

}  // namespace camera
