// A picture's beginning as the program reads its Exif exposure: any bytes walked as JPEG segments, the
// Exif segment's TIFF structure read, and the fields told. What is read is sound (no zero denominator) and
// the summary never tells more than the four fields.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/exif_summary.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = lum::ReadExposureFields(std::span(data, size));
  if (!fields) return 0;
  for (const auto& fraction : {fields->exposureTime, fields->fNumber, fields->exposureBias}) {
    Check(!fraction || fraction->denominator > 0);
  }
  const std::string summary = lum::ExposureSummary(*fields);
  Check(std::count(summary.begin(), summary.end(), ',') <= 3);
  return 0;
}
