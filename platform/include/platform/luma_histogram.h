#pragma once
// The luminance histogram of a live-view frame: how many sampled pixels fall on each 8-bit luma level. The
// live-view worker counts it on a subsample of the decoded frame and hands it to the preview with the frame.

#include <array>
#include <cstdint>

namespace platform {

struct LumaHistogram {
  std::array<std::uint32_t, 256> bins{};
  std::uint32_t samples = 0;  // the sum of the bins
};

}  // namespace platform
