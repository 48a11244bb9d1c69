#pragma once
// JPEG bytes to a 24-bit device-independent bitmap with libjpeg-turbo: rows bottom-up, one DIB stride
// (width x 3 rounded up to 4 bytes) apart, each pixel blue, green, red. Grey-scale pictures come out grey.
//
// A libjpeg error never ends the process: it ends the call with a failure, the decompressor destroyed, and
// one error entry in the log. Pictures whose pixels would exceed kMaxPictureBytes are refused.

#include <cstddef>
#include <cstdint>

#include "platform/dib.h"

inline constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{1} << 30;

// Fills `header` for the picture in `data` (biSize 40, positive height, 24 bits, BI_RGB, biSizeImage =
// height x stride, the rest 0). False without a log entry for a null or empty argument; false with one
// when the bytes hold no readable picture or a too large one (then `header` is left as it was).
bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, platform::BITMAPINFOHEADER* header);

enum class JpegDecode {
  kDecoded,
  kFailed,     // not decoded; logged unless an argument was null or empty
  kOtherSize,  // the picture's size differs from the header's: nothing written, nothing logged
};

// Decodes the picture in `data` into `pixels`, which holds header.biSizeImage bytes of a header that
// ReadJpegHeader gave. Only a picture of the header's width and height is decoded, so the buffer is never
// overrun. A picture whose data ends early is a failure, not a picture with a grey bottom.
JpegDecode DecodeJpeg(const std::uint8_t* data, std::size_t length, const platform::BITMAPINFOHEADER& header,
                      std::uint8_t* pixels);
