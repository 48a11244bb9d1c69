#pragma once
// What a picture file holds, from its bytes, before a decoder is given it: a JPEG or a BMP by their
// signatures, and whether the file is whole. Decoders fill a picture cut short with grey instead of
// failing, so a transfer that broke off would otherwise look like a picture.

#include <cstdint>
#include <span>

namespace lum {

enum class PictureFormat { kUnknown, kJpeg, kBmp };

// By the first bytes: FF D8 FF for a JPEG, "BM" for a BMP.
PictureFormat FormatOf(std::span<const std::uint8_t> bytes);

// A JPEG whose marker segments and entropy-coded scans run on to its end-of-image marker (whatever
// follows it), a BMP whose header fits and whose uncompressed pixel rows all lie inside the file (a
// compressed one counts as whole: its decoder checks it). False for anything else.
bool PictureComplete(std::span<const std::uint8_t> bytes, PictureFormat format);

}  // namespace lum
