#pragma once
// JPEG bytes to a 24-bit device-independent bitmap with libjpeg-turbo: rows bottom-up, one DIB stride
// (width x 3 rounded up to 4 bytes) apart, each pixel blue, green, red. Grey-scale pictures come out grey.
//
// A libjpeg error never ends the process: it ends the call with a failure, the decompressor destroyed, and
// one error entry in the log. The bytes come from a camera or a file and are untrusted, so a picture costs
// at most what these limits allow, whatever its header claims:
//
// - its DIB pixels at most kMaxPictureBytes;
// - at most kMaxPixelsPerByte pixels for every byte it has. A Huffman-coded JPEG (what cameras and encoders
//   make) codes every 8 x 8 block of its full-resolution component with at least one bit: the code of the
//   block's DC difference in the first scan (baseline pictures spend two, DC and end of block). That is at
//   most 64 pixels per bit, 512 per byte; twice that is allowed. A header that claims more declares a
//   picture the data cannot hold: a 646-byte frame claiming 16384 x 21845 pixels (1 GiB) is refused before
//   anything is allocated for it;
// - libjpeg's own working memory at most kMaxDecoderMemory. Baseline pictures need a few rows of it; the
//   coefficients of a progressive or multi-scan picture are held whole (2 bytes each, up to 6 bytes per
//   pixel), so progressive pictures beyond about 44 million pixels (88 million when the colour is
//   subsampled) fail rather than reserve gigabytes.

#include <cstddef>
#include <cstdint>

#include "platform/dib.h"

namespace camera {

inline constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxPixelsPerByte = 1024;
inline constexpr long kMaxDecoderMemory = 256L << 20;

// Fills `header` for the picture in `data` (biSize 40, positive height, 24 bits, BI_RGB, biSizeImage =
// height x stride, the rest 0). False without a log entry for a null or empty argument; false with one
// when the bytes hold no readable picture or one beyond the limits above (then `header` is left as it was).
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

}  // namespace camera
