#pragma once
// JPEG encoding of rendered pictures with libjpeg(-turbo). A libjpeg error ends the call with nullopt,
// never the process.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "virtual/scene_renderer.h"

namespace vcam {

// Baseline JPEG of `image` at `quality` (1..100); nullopt for an empty image or when libjpeg fails. Without
// `exif` the file starts with a JFIF header, as the live view's frames do; with it, with an APP1 segment of
// these data (EncodeExifSegment) right after the start of image and no JFIF header, as a camera's pictures.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const RgbImage& image, int quality,
                                                    std::span<const std::uint8_t> exif = {});

}  // namespace vcam
