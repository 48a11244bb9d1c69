#include "imaging/picture_fit.h"

namespace camera {

namespace {

// Truncates toward zero; a value at or above `limit` (rounding of very large areas) gives `limit`.
std::int32_t TruncateWithin(double value, std::int32_t limit) {
  return value >= static_cast<double>(limit) ? limit : static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<RECT> FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth,
                               std::int32_t areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return std::nullopt;
  const float pictureRatio = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
  const float areaRatio = static_cast<float>(areaWidth) / static_cast<float>(areaHeight);
  // The side is computed from the single-precision ratio without rounding it again: 400 / 1.3333334f is
  // 299.99999, which truncates to 299 (a float quotient would round it up to 300).
  const double ratio = pictureRatio;
  if (pictureRatio < areaRatio) {
    const std::int32_t width = TruncateWithin(areaHeight * ratio, areaWidth);
    const std::int32_t x = (areaWidth - width) / 2;
    return RECT{x, 0, x + width, areaHeight};
  }
  // Also for equal ratios: full width.
  const std::int32_t height = TruncateWithin(areaWidth / ratio, areaHeight);
  const std::int32_t y = (areaHeight - height) / 2;
  return RECT{0, y, areaWidth, y + height};
}

}  // namespace camera
