#include "virtual/picture_exif.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "catalog/settings.h"
#include "catalog/stop_marks.h"
#include "ptp/codes.h"

namespace vcam {

namespace {

using catalog::Meaning;
namespace stops = catalog::stops;

// How the makers' compacts fill IFD0, by their USB vendor: Canon's (the DIGITAL IXUS and EOS D30 files that
// exifprobe and the gura test suite publish) write "Canon", 180 dpi and centred chroma; Nikon's E-series
// Coolpix (the E8700 file exifprobe publishes) "NIKON", 300 dpi, co-sited chroma and their firmware, the
// DeviceInfo's device version, as Software. Any other maker: its DeviceInfo name at 72 dpi.
struct Maker {
  std::uint16_t usbVendor;
  const char* make;
  std::uint32_t dotsPerInch;
  std::uint16_t yCbCrPositioning;
  bool firmwareAsSoftware;
};
constexpr Maker kMakers[] = {
    {0x04A9, "Canon", 180, 1, false},
    {0x04B0, "NIKON", 300, 2, true},
};

std::string Ascii(const std::u16string& text) {
  std::string ascii;
  for (const char16_t c : text) ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  return ascii;
}

std::string ExifDate(std::time_t time) {
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return "0000:00:00 00:00:00";
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

template <typename Number>
bool Fits(std::int64_t value) {
  return value >= std::numeric_limits<Number>::min() && value <= std::numeric_limits<Number>::max();
}

std::optional<ExifRational> Reduced(std::int64_t numerator, std::int64_t denominator) {
  if (numerator < 0 || denominator <= 0) return std::nullopt;
  const std::int64_t divisor = std::max<std::int64_t>(std::gcd(numerator, denominator), 1);
  numerator /= divisor;
  denominator /= divisor;
  if (!Fits<std::uint32_t>(numerator) || !Fits<std::uint32_t>(denominator)) return std::nullopt;
  return ExifRational{static_cast<std::uint32_t>(numerator), static_cast<std::uint32_t>(denominator)};
}

// The stops of a PowerShot code counted in eighths from its zero: its thirds where it is one, else eighths.
double StopsOf(std::int64_t eighths) {
  const auto third = stops::Thirds(eighths);
  return third ? static_cast<double>(*third) / 3 : static_cast<double>(eighths) / 8;
}

std::optional<ExifRational> ExposureTimeOf(Meaning meaning, std::int64_t number) {
  if (meaning == Meaning::ExposureTime) return number > 0 ? Reduced(number, 10000) : std::nullopt;  // 0.1 ms
  if (meaning != Meaning::PowerShotShutter) return std::nullopt;
  const std::int64_t eighths = number - 0x38;  // Tv 0, 1 s
  if (const auto third = stops::Thirds(eighths)) {
    if (const auto mark = stops::TimeMarkOfThird(*third))
      return mark->fraction ? Reduced(10, mark->tenths) : Reduced(mark->tenths, 10);
  }
  const double tv = StopsOf(eighths);
  if (tv < -20 || tv > 20) return std::nullopt;
  const double seconds = std::exp2(-tv);
  if (seconds >= 1) return Reduced(std::llround(seconds * 10), 10);
  return Reduced(1, std::llround(1 / seconds));
}

std::optional<ExifRational> FNumberOf(Meaning meaning, std::int64_t number) {
  if (meaning == Meaning::FNumber) return number > 0 ? Reduced(number, 100) : std::nullopt;  // × 100
  if (meaning != Meaning::PowerShotAperture) return std::nullopt;
  const std::int64_t eighths = number - 8;  // Av 0, f/1
  if (const auto third = stops::Thirds(eighths)) {
    // In tenths over ten, as Canon writes its f-numbers (40/10 for f/4).
    if (const auto tenths = stops::Entry(stops::kApertureTenths, stops::kFirstApertureThird, *third))
      return ExifRational{static_cast<std::uint32_t>(*tenths), 10};
  }
  const double av = StopsOf(eighths);
  if (av < -4 || av > 20) return std::nullopt;
  const std::int64_t tenths = std::llround(std::exp2(av / 2) * 10);
  if (!Fits<std::uint32_t>(tenths)) return std::nullopt;
  return ExifRational{static_cast<std::uint32_t>(tenths), 10};
}

// The speed of an ISO number; nothing for automatic or a number no speed is.
std::optional<std::uint16_t> IsoSpeedOf(Meaning meaning, std::int64_t number) {
  std::optional<std::int64_t> speed;
  if (meaning == Meaning::ExposureIndex && number != 0 && number != 0xFFFF) speed = number;
  if (meaning == Meaning::PowerShotIso && number != 0) {
    const std::int64_t eighths = number - 0x48;  // ISO 100
    const auto third = stops::Thirds(eighths);
    if (third) speed = stops::Entry(stops::kIsoSpeeds, stops::kFirstIsoThird, *third);
    if (!speed && eighths >= -80 && eighths <= 160) speed = std::llround(100 * std::exp2(StopsOf(eighths)));
  }
  if (!speed || *speed <= 0 || !Fits<std::uint16_t>(*speed)) return std::nullopt;
  return static_cast<std::uint16_t>(*speed);
}

// In thirds over three where the compensation is a third, as Canon writes it (0/3, 1/3, -2/3).
std::optional<ExifSignedRational> ExposureBiasOf(Meaning meaning, std::int64_t number) {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  if (meaning == Meaning::PowerShotCompensation) {
    const std::int64_t eighths = 0x18 - number;  // 0 EV; a smaller code is brighter
    const auto third = stops::Thirds(eighths);
    numerator = third ? *third : eighths;
    denominator = third ? 3 : 8;
  } else if (meaning == Meaning::ExposureBias) {  // 0.001 EV
    const std::int64_t thirds = std::llround(static_cast<double>(number) * 3 / 1000);
    const bool third = std::abs(thirds * 1000 - number * 3) <= 15;
    numerator = third ? thirds : number;
    denominator = third ? 3 : 1000;
  } else {
    return std::nullopt;
  }
  if (!Fits<std::int32_t>(numerator)) return std::nullopt;
  return ExifSignedRational{static_cast<std::int32_t>(numerator), static_cast<std::int32_t>(denominator)};
}

// The code of a setting the camera has (the setting of `powerShotCode`), with its meaning.
struct Held {
  std::uint16_t code;
  Meaning meaning;
  std::int64_t number;
};
std::optional<Held> HeldSetting(const PropertyModel& properties, std::uint16_t powerShotCode) {
  const catalog::Setting* setting = catalog::SettingOf(powerShotCode);
  if (setting == nullptr) return std::nullopt;
  for (const std::uint16_t code : setting->codes) {
    const catalog::Property* row = catalog::Find(code);
    const auto number = code != 0 ? properties.Number(code) : std::nullopt;
    if (row != nullptr && number) return Held{code, row->meaning, *number};
  }
  return std::nullopt;
}

// Automatic ISO: the camera takes its lowest speed for the bright scene it always sees.
std::optional<std::uint16_t> LowestOfferedSpeed(const PropertyModel& properties, const Held& iso) {
  const auto desc = properties.Describe(iso.code);
  if (!desc) return std::nullopt;
  std::optional<std::uint16_t> lowest;
  for (const ptp::PropValue& value : desc->enumeration) {
    const auto number = ptp::ValueAsInteger(desc->dataType, value);
    const auto speed = number ? IsoSpeedOf(iso.meaning, *number) : std::nullopt;
    if (speed && (!lowest || *speed < *lowest)) lowest = speed;
  }
  return lowest;
}

}  // namespace

ExifFacts PictureExifOf(const CameraSpec& spec, const PropertyModel& properties, std::time_t takenAt,
                        std::uint32_t width, std::uint32_t height) {
  ExifFacts facts;
  facts.make = spec.modelData ? Ascii(spec.modelData->manufacturer) : std::string();
  for (const Maker& maker : kMakers) {
    if (maker.usbVendor != spec.vendorId) continue;
    facts.make = maker.make;
    facts.dotsPerInch = maker.dotsPerInch;
    facts.yCbCrPositioning = maker.yCbCrPositioning;
    if (maker.firmwareAsSoftware) facts.software = Ascii(spec.deviceVersion);
  }
  facts.model = Ascii(spec.model);
  facts.dateTime = ExifDate(takenAt);
  facts.width = width;
  facts.height = height;
  if (const auto tv = HeldSetting(properties, ptp::prop::Tv))
    facts.exposureTime = ExposureTimeOf(tv->meaning, tv->number);
  if (const auto av = HeldSetting(properties, ptp::prop::Av)) facts.fNumber = FNumberOf(av->meaning, av->number);
  if (const auto iso = HeldSetting(properties, ptp::prop::Iso)) {
    facts.isoSpeed = IsoSpeedOf(iso->meaning, iso->number);
    if (!facts.isoSpeed) facts.isoSpeed = LowestOfferedSpeed(properties, *iso);
  }
  if (const auto bias = HeldSetting(properties, ptp::prop::ExposureComp))
    facts.exposureBias = ExposureBiasOf(bias->meaning, bias->number);
  return facts;
}

}  // namespace vcam
