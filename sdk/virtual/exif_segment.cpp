#include "virtual/exif_segment.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "catalog/exif_tags.h"
#include "platform/little_endian.h"

namespace vcam {

namespace {

using namespace catalog::exif;

constexpr std::size_t kLongestText = 255;

// One IFD: its entries, and the values too long for an entry in a data area right after it.
class Ifd {
 public:
  void Ascii(std::uint16_t tag, std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(),
                                    text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), kLongestText)));
    bytes.push_back(0);
    const auto count = static_cast<std::uint32_t>(bytes.size());
    Add(tag, kAscii, count, std::move(bytes));
  }
  void Short(std::uint16_t tag, std::uint16_t value) {
    platform::LittleEndianWriter bytes;
    bytes.U16(value);
    Add(tag, kShort, 1, bytes.Take());
  }
  void Long(std::uint16_t tag, std::uint32_t value) {
    platform::LittleEndianWriter bytes;
    bytes.U32(value);
    Add(tag, kLong, 1, bytes.Take());
  }
  void Rational(std::uint16_t tag, ExifRational value) {
    platform::LittleEndianWriter bytes;
    bytes.U32(value.numerator);
    bytes.U32(value.denominator);
    Add(tag, kRational, 1, bytes.Take());
  }
  void SignedRational(std::uint16_t tag, ExifSignedRational value) {
    platform::LittleEndianWriter bytes;
    bytes.U32(static_cast<std::uint32_t>(value.numerator));
    bytes.U32(static_cast<std::uint32_t>(value.denominator));
    Add(tag, kSignedRational, 1, bytes.Take());
  }
  void Undefined(std::uint16_t tag, std::string_view bytes) {
    Add(tag, kUndefined, static_cast<std::uint32_t>(bytes.size()), {bytes.begin(), bytes.end()});
  }

  // The bytes the IFD takes with its data area.
  std::size_t Size() const {
    std::size_t size = 2 + 12 * entries_.size() + 4;
    for (const Entry& entry : entries_) size += DataSize(entry);
    return size;
  }

  // Appends the IFD to `tiff`, where it starts at offset `at` of the TIFF structure; no next IFD.
  void Write(platform::LittleEndianWriter& tiff, std::uint32_t at) {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    auto dataAt = static_cast<std::uint32_t>(at + 2 + 12 * entries_.size() + 4);
    std::vector<std::uint8_t> data;
    tiff.U16(static_cast<std::uint16_t>(entries_.size()));
    for (const Entry& entry : entries_) {
      tiff.U16(entry.tag);
      tiff.U16(entry.type);
      tiff.U32(entry.count);
      if (entry.value.size() <= 4) {
        std::vector<std::uint8_t> inPlace = entry.value;
        inPlace.resize(4, 0);
        tiff.Bytes(inPlace);
        continue;
      }
      tiff.U32(dataAt + static_cast<std::uint32_t>(data.size()));
      data.insert(data.end(), entry.value.begin(), entry.value.end());
      data.resize(data.size() + DataSize(entry) - entry.value.size(), 0);
    }
    tiff.U32(0);
    tiff.Bytes(data);
  }

 private:
  struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;
  };
  // A value of more than four bytes lies in the data area, at a word boundary.
  static std::size_t DataSize(const Entry& entry) {
    return entry.value.size() <= 4 ? 0 : entry.value.size() + entry.value.size() % 2;
  }
  // A tag given again takes the new value.
  void Add(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::vector<std::uint8_t> value) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [tag](const Entry& e) { return e.tag == tag; });
    if (found != entries_.end()) {
      *found = {tag, type, count, std::move(value)};
    } else {
      entries_.push_back({tag, type, count, std::move(value)});
    }
  }

  std::vector<Entry> entries_;
};

}  // namespace

std::vector<std::uint8_t> EncodeExifSegment(const ExifFacts& facts) {
  constexpr std::uint32_t kIfd0At = 8;
  Ifd ifd0;
  ifd0.Ascii(kMake, facts.make);
  ifd0.Ascii(kModel, facts.model);
  ifd0.Short(kOrientation, facts.orientation);
  ifd0.Rational(kXResolution, {facts.dotsPerInch, 1});
  ifd0.Rational(kYResolution, {facts.dotsPerInch, 1});
  ifd0.Short(kResolutionUnit, 2);  // inches
  if (facts.software) ifd0.Ascii(kSoftware, *facts.software);
  ifd0.Ascii(kDateTime, facts.dateTime);
  ifd0.Short(kYCbCrPositioning, facts.yCbCrPositioning);
  // The Exif IFD follows IFD0, whose size is the same whatever its pointer says.
  ifd0.Long(kExifIfdPointer, 0);
  const auto exifAt = static_cast<std::uint32_t>(kIfd0At + ifd0.Size());
  ifd0.Long(kExifIfdPointer, exifAt);

  Ifd exif;
  if (facts.exposureTime) exif.Rational(kExposureTime, *facts.exposureTime);
  if (facts.fNumber) exif.Rational(kFNumber, *facts.fNumber);
  if (facts.isoSpeed) exif.Short(kPhotographicSensitivity, *facts.isoSpeed);
  exif.Undefined(kExifVersion, "0220");
  exif.Ascii(kDateTimeOriginal, facts.dateTime);
  exif.Ascii(kDateTimeDigitized, facts.dateTime);
  exif.Undefined(kComponentsConfiguration, std::string_view("\x01\x02\x03\x00", 4));  // Y, Cb, Cr
  if (facts.exposureBias) exif.SignedRational(kExposureBias, *facts.exposureBias);
  exif.Undefined(kFlashpixVersion, "0100");
  exif.Short(kColorSpace, 1);  // sRGB
  exif.Long(kPixelXDimension, facts.width);
  exif.Long(kPixelYDimension, facts.height);

  // The TIFF structure's offsets count from its header, after "Exif\0\0".
  constexpr std::uint8_t kHeader[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0};
  platform::LittleEndianWriter segment;
  segment.Bytes(kHeader);
  segment.U32(kIfd0At);
  ifd0.Write(segment, kIfd0At);
  exif.Write(segment, exifAt);
  return segment.Take();
}

}  // namespace vcam
