#include "core/exif_summary.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "camera/camera.h"
#include "catalog/exif_tags.h"
#include "catalog/properties.h"
#include "platform/codepage.h"

namespace lum {

namespace {

namespace prop = catalog::prop;

// A file's Exif segment lies among the first segments, each at most 64 KiB.
constexpr std::size_t kLargestRead = 1u << 20;

using namespace catalog::exif;

constexpr std::size_t kEntrySize = 12;

// The TIFF structure of an Exif segment in its byte order; every read is checked against its end.
class Tiff {
 public:
  explicit Tiff(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  std::optional<std::uint32_t> U16(std::uint64_t at) const { return Number(at, 2); }
  std::optional<std::uint32_t> U32(std::uint64_t at) const { return Number(at, 4); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::optional<std::uint32_t> Number(std::uint64_t at, std::size_t width) const {
    if (at > bytes_.size() || bytes_.size() - at < width) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint32_t byte = bytes_[static_cast<std::size_t>(at) + i];
      value |= byte << (8 * (bigEndian_ ? width - 1 - i : i));
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  bool bigEndian_;
};

// One entry of an IFD: its type, its count and where its first value lies.
struct Field {
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::uint64_t valueAt = 0;
};

std::size_t TypeSize(std::uint16_t type) {
  switch (type) {
    case kShort: return 2;
    case kLong: return 4;
    case kRational:
    case kSignedRational: return 8;
    default: return 0;  // a type no field read here has
  }
}

// The fields of the IFD at `at` whose tags `wanted` names, by tag; nothing when the IFD does not lie
// within the structure. A field whose values do not lie within it is left out.
template <std::size_t N>
std::optional<std::array<std::optional<Field>, N>> ReadIfd(const Tiff& tiff, std::uint64_t at,
                                                           const std::array<std::uint16_t, N>& wanted) {
  const auto count = tiff.U16(at);
  if (!count || at + 2 + std::uint64_t{*count} * kEntrySize > tiff.size()) return std::nullopt;
  std::array<std::optional<Field>, N> found;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::uint64_t entry = at + 2 + std::uint64_t{i} * kEntrySize;
    const auto tag = tiff.U16(entry);
    const auto type = tiff.U16(entry + 2);
    const auto values = tiff.U32(entry + 4);
    if (!tag || !type || !values) return std::nullopt;
    for (std::size_t k = 0; k < N; ++k) {
      const std::size_t typeSize = TypeSize(static_cast<std::uint16_t>(*type));
      if (*tag != wanted[k] || found[k] || typeSize == 0 || *values == 0) continue;
      const std::uint64_t bytes = std::uint64_t{*values} * typeSize;
      std::uint64_t valueAt = entry + 8;  // up to four bytes lie in the entry itself
      if (bytes > 4) {
        const auto offset = tiff.U32(entry + 8);
        if (!offset) continue;
        valueAt = *offset;
      }
      if (valueAt > tiff.size() || tiff.size() - valueAt < typeSize) continue;
      found[k] = Field{static_cast<std::uint16_t>(*type), *values, valueAt};
    }
  }
  return found;
}

std::optional<std::uint32_t> Whole(const Tiff& tiff, const std::optional<Field>& field) {
  if (!field) return std::nullopt;
  if (field->type == kShort) return tiff.U16(field->valueAt);
  if (field->type == kLong) return tiff.U32(field->valueAt);
  return std::nullopt;
}

// A RATIONAL, or with `signedAllowed` an SRATIONAL too; nothing for a zero denominator.
std::optional<ExifFraction> Fraction(const Tiff& tiff, const std::optional<Field>& field, bool signedAllowed) {
  if (!field || !(field->type == kRational || (signedAllowed && field->type == kSignedRational)))
    return std::nullopt;
  const auto numerator = tiff.U32(field->valueAt);
  const auto denominator = tiff.U32(field->valueAt + 4);
  if (!numerator || !denominator || *denominator == 0) return std::nullopt;
  ExifFraction fraction{*numerator, *denominator};
  if (field->type == kSignedRational) {
    fraction = {static_cast<std::int32_t>(*numerator), static_cast<std::int32_t>(*denominator)};
    if (fraction.denominator < 0) fraction = {-fraction.numerator, -fraction.denominator};
  }
  return fraction;
}

// The exposure fields of the TIFF structure after an Exif segment's "Exif\0\0".
std::optional<ExposureFields> ReadTiff(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const bool bigEndian = bytes[0] == 'M' && bytes[1] == 'M';
  if (!bigEndian && !(bytes[0] == 'I' && bytes[1] == 'I')) return std::nullopt;
  const Tiff tiff(bytes, bigEndian);
  const auto ifd0At = tiff.U32(4);
  if (tiff.U16(2) != 42u || !ifd0At) return std::nullopt;
  const auto ifd0 = ReadIfd(tiff, *ifd0At, std::array<std::uint16_t, 1>{kExifIfdPointer});
  if (!ifd0) return std::nullopt;
  ExposureFields fields;
  const auto exifAt = Whole(tiff, (*ifd0)[0]);
  if (!exifAt) return fields;
  const auto exif = ReadIfd(tiff, *exifAt,
                            std::array<std::uint16_t, 5>{kExposureTime, kFNumber, kPhotographicSensitivity,
                                                         kIsoSpeed, kExposureBias});
  if (!exif) return fields;
  const auto& [time, fNumber, sensitivity, isoSpeed, bias] = *exif;
  fields.exposureTime = Fraction(tiff, time, false);
  fields.fNumber = Fraction(tiff, fNumber, false);
  fields.isoSpeed = Whole(tiff, sensitivity);
  if (!fields.isoSpeed || *fields.isoSpeed == 0) fields.isoSpeed = Whole(tiff, isoSpeed);
  if (fields.isoSpeed == 0u) fields.isoSpeed.reset();  // unknown
  fields.exposureBias = Fraction(tiff, bias, true);
  return fields;
}

// Appends what `code`'s meaning tells of `amount`, after a comma when something precedes it.
void Append(std::string& summary, std::uint16_t code, double amount) {
  const std::string told = platform::Utf16ToUtf8(CamCtrl::TellByMeaning(code, amount));
  if (told.empty()) return;
  if (!summary.empty()) summary += ", ";
  summary += told;
}

double Ratio(const ExifFraction& fraction) {
  return static_cast<double>(fraction.numerator) / static_cast<double>(fraction.denominator);
}

}  // namespace

std::optional<ExposureFields> ReadExposureFields(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  constexpr std::string_view kExifHeader("Exif\0\0", 6);
  std::size_t at = 2;
  // Each step moves on by at least a byte, and a segment's length is checked before it is skipped.
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // the picture's data, or its end: no Exif
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {   // markers without a segment
      at += 2;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length < 2 || length > bytes.size() - at - 2) return std::nullopt;
    const auto data = bytes.subspan(at + 4, length - 2);
    if (marker == 0xE1 && data.size() >= kExifHeader.size() &&
        std::equal(kExifHeader.begin(), kExifHeader.end(), data.begin()))
      return ReadTiff(data.subspan(kExifHeader.size()));
    at += 2 + length;
  }
  return std::nullopt;
}

std::string ExposureSummary(const ExposureFields& fields) {
  std::string summary;
  if (fields.exposureTime && fields.exposureTime->numerator > 0)
    Append(summary, prop::StdExposureTime, Ratio(*fields.exposureTime) * 10000);  // in 0.1 ms
  if (fields.fNumber && fields.fNumber->numerator > 0)
    Append(summary, prop::StdFNumber, Ratio(*fields.fNumber) * 100);
  // 65535 stands for "that or more" (and the standard property for automatic): no speed to tell.
  if (fields.isoSpeed && *fields.isoSpeed < 0xFFFF) Append(summary, prop::StdExposureIndex, *fields.isoSpeed);
  if (fields.exposureBias && fields.exposureBias->numerator != 0)
    Append(summary, prop::StdExposureBiasCompensation, Ratio(*fields.exposureBias) * 1000);  // in 0.001 EV
  return summary;
}

std::string DescribeExposure(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};  // never a pipe or a device, which may block
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::vector<std::uint8_t> bytes(kLargestRead);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  const auto fields = ReadExposureFields(bytes);
  return fields ? ExposureSummary(*fields) : std::string();
}

}  // namespace lum
