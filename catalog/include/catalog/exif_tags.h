#pragma once
// The numbers of Exif (EXIF 2.2, with 2.3's ISO speed): the TIFF field types and the tags of IFD0 and the
// Exif IFD that a camera's picture carries. A virtual camera writes them; the program reads them back.

#include <cstdint>

namespace catalog::exif {

// TIFF field types.
inline constexpr std::uint16_t kAscii = 2;
inline constexpr std::uint16_t kShort = 3;
inline constexpr std::uint16_t kLong = 4;
inline constexpr std::uint16_t kRational = 5;
inline constexpr std::uint16_t kUndefined = 7;
inline constexpr std::uint16_t kSignedRational = 10;

// IFD0.
inline constexpr std::uint16_t kMake = 0x010F;
inline constexpr std::uint16_t kModel = 0x0110;
inline constexpr std::uint16_t kOrientation = 0x0112;
inline constexpr std::uint16_t kXResolution = 0x011A;
inline constexpr std::uint16_t kYResolution = 0x011B;
inline constexpr std::uint16_t kResolutionUnit = 0x0128;
inline constexpr std::uint16_t kSoftware = 0x0131;
inline constexpr std::uint16_t kDateTime = 0x0132;
inline constexpr std::uint16_t kYCbCrPositioning = 0x0213;
inline constexpr std::uint16_t kExifIfdPointer = 0x8769;

// The Exif IFD.
inline constexpr std::uint16_t kExposureTime = 0x829A;
inline constexpr std::uint16_t kFNumber = 0x829D;
inline constexpr std::uint16_t kPhotographicSensitivity = 0x8827;  // ISOSpeedRatings in EXIF 2.2
inline constexpr std::uint16_t kIsoSpeed = 0x8833;                 // EXIF 2.3
inline constexpr std::uint16_t kExifVersion = 0x9000;
inline constexpr std::uint16_t kDateTimeOriginal = 0x9003;
inline constexpr std::uint16_t kDateTimeDigitized = 0x9004;
inline constexpr std::uint16_t kComponentsConfiguration = 0x9101;
inline constexpr std::uint16_t kExposureBias = 0x9204;
inline constexpr std::uint16_t kFlashpixVersion = 0xA000;
inline constexpr std::uint16_t kColorSpace = 0xA001;
inline constexpr std::uint16_t kPixelXDimension = 0xA002;
inline constexpr std::uint16_t kPixelYDimension = 0xA003;

}  // namespace catalog::exif
