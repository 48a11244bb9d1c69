#pragma once
// The exposure a picture's Exif states, read from the JPEG file itself: what the camera wrote when it took
// the picture, not what the program's settings say now. The bytes are outside input: every offset, count
// and length is checked against the segment, and nothing is allocated from what they claim.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lum {

struct ExifFraction {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;  // never 0
  bool operator==(const ExifFraction&) const = default;
};

// The exposure fields of the Exif IFD; each one absent when the file has none or an unusable one (a zero
// denominator, a field of the wrong type, a value outside the segment).
struct ExposureFields {
  std::optional<ExifFraction> exposureTime;  // seconds
  std::optional<ExifFraction> fNumber;
  std::optional<std::uint32_t> isoSpeed;
  std::optional<ExifFraction> exposureBias;  // EV
  bool operator==(const ExposureFields&) const = default;
};

// The exposure fields of the JPEG `bytes` (its beginning suffices: the Exif segment precedes the picture's
// data); nothing when they hold no Exif segment before the picture's data.
std::optional<ExposureFields> ReadExposureFields(std::span<const std::uint8_t> bytes);

// The fields as the program tells its settings, joined by commas: "1/250, f/5.6, ISO 200", with the bias
// after them when it is not zero ("+1/3 EV"). Fields absent are left out; empty when all are.
std::string ExposureSummary(const ExposureFields& fields);

// ExposureSummary of the picture in the file `path`; empty for a file that cannot be read or has no Exif
// exposure. Reads at most the file's first megabyte.
std::string DescribeExposure(const std::string& path);

}  // namespace lum
