#pragma once
// The Exif segment a camera writes right after a JPEG's start of image: the data of an APP1 segment,
// "Exif\0\0" and a TIFF structure (EXIF 2.2) in Intel byte order, as Canon's and Nikon's compacts write it.
// IFD0 holds the camera's identity, the resolution and the date, its Exif IFD the exposure and the
// picture's size; each IFD's tags in ascending order, as TIFF requires. Real cameras add their maker's own
// notes and a thumbnail (IFD1); a virtual camera has neither.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vcam {

struct ExifRational {
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;
  bool operator==(const ExifRational&) const = default;
};
struct ExifSignedRational {
  std::int32_t numerator = 0;
  std::int32_t denominator = 1;
  bool operator==(const ExifSignedRational&) const = default;
};

struct ExifFacts {
  // IFD0.
  std::string make;
  std::string model;
  std::uint16_t orientation = 1;  // the top row at the top, the left column at the left
  std::uint32_t dotsPerInch = 72;
  std::optional<std::string> software;
  std::string dateTime;                // "YYYY:MM:DD HH:MM:SS", also the time taken and digitized
  std::uint16_t yCbCrPositioning = 1;  // 1 centred, 2 co-sited
  // Exif IFD.
  std::optional<ExifRational> exposureTime;  // seconds
  std::optional<ExifRational> fNumber;
  std::optional<std::uint16_t> isoSpeed;
  std::optional<ExifSignedRational> exposureBias;  // EV
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The APP1 segment's data, without its marker and length (well below the 65533 bytes a segment holds: the
// texts are cut at 255 bytes).
std::vector<std::uint8_t> EncodeExifSegment(const ExifFacts& facts);

}  // namespace vcam
