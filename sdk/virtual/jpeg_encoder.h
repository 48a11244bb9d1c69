#pragma once
// JPEG encoding of rendered pictures with libjpeg(-turbo). A libjpeg error ends the call with nullopt,
// never the process.

#include <cstdint>
#include <optional>
#include <vector>

#include "virtual/scene_renderer.h"

namespace vcam {

// Baseline JPEG of `image` at `quality` (1..100); nullopt for an empty image or when libjpeg fails.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const RgbImage& image, int quality);

}  // namespace vcam
