#pragma once
// The luminance histogram of a decoded live-view frame, counted on a subsample so that it costs a small
// share of the frame's decode.

#include <cstdint>

#include "platform/dib.h"
#include "platform/luma_histogram.h"

namespace camera {

// Every `step`-th pixel of every `step`-th row (from the first of each) of a 24-bit bottom-up DIB, each
// counted at its 8-bit luma (0.299 R + 0.587 G + 0.114 B, rounded). An empty histogram for a header that
// PaintableDibBytes refuses, no pixels or a step below 1.
platform::LumaHistogram CountLuma(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, int step);

// The step live view samples with: every fourth pixel of every fourth row.
inline constexpr int kLiveHistogramStep = 4;

}  // namespace camera
