#pragma once
// A window's outer rectangle in screen pixels, as profiles store it: right and bottom lie one past the
// window.

#include <cstdint>

namespace lum {

struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  // Computed wide: a stored rectangle may hold any values.
  std::int64_t Width() const { return std::int64_t{right} - left; }
  std::int64_t Height() const { return std::int64_t{bottom} - top; }
  bool operator==(const WindowRect&) const = default;
};

}  // namespace lum
