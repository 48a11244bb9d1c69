// XMP sidecars of any bytes: the rating read, and the rating set. A sidecar that can be updated reads back
// with the rating it was given, and updating it again with that rating changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/xmp_sidecar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto rating = lum::RatingIn(text); rating && (*rating < -1 || *rating > lum::kMaxRating)) std::abort();
  for (const int rating : {0, 3}) {
    const auto updated = lum::WithRating(text, rating);
    if (!updated) continue;
    if (lum::RatingIn(*updated) != rating) std::abort();
    if (lum::WithRating(*updated, rating) != updated) std::abort();
  }
  return 0;
}
