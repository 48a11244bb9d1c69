#include "properties/value_meaning.h"

#include <array>
#include <cmath>
#include <optional>

#include "catalog/properties.h"
#include "catalog/stop_marks.h"
#include "platform/codepage.h"
#include "properties/data_type.h"

namespace camera {

namespace {

using catalog::Meaning;
namespace text = catalog::text;
namespace stops = catalog::stops;
using stops::Entry;
using stops::Thirds;

// `value` / 10^decimals in decimal, without trailing zeros: Decimal(280, 2) "2.8", Decimal(-1500, 3) "-1.5".
std::string Decimal(std::int64_t value, int decimals) {
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string out = (negative ? "-" : "") + std::to_string(magnitude / scale);
  if (const std::uint64_t fraction = magnitude % scale; fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

// A computed amount as it is read: one decimal below 10, whole above ("3.4", "23", "128").
std::string Rounded(double value) {
  if (value < 9.95) return Decimal(std::llround(value * 10), 1);
  return Decimal(std::llround(value), 0);
}

// The stops of a count of eighths that are no thirds (a half stop is 4).
double Stops(std::int64_t eighths) { return static_cast<double>(eighths) / 8; }

std::string FNumberText(const std::string& number) { return text::kFNumber + number; }

std::optional<std::string> PowerShotAperture(std::int64_t value) {
  const std::int64_t eighths = value - 8;  // Av 0, f/1, is 8
  const auto third = Thirds(eighths);
  if (third) {
    if (const auto tenths = Entry(stops::kApertureTenths, stops::kFirstApertureThird, *third))
      return FNumberText(Decimal(*tenths, 1));
  }
  const double av = third ? static_cast<double>(*third) / 3 : Stops(eighths);
  if (av < -4 || av > 20) return std::nullopt;  // beyond f/0.25 and f/1024 no lens reaches
  return FNumberText(Rounded(std::exp2(av / 2)));
}

// A time in seconds as cameras show it: "15 с", "0.8 с", "1/250" (a fraction near a customary one, within
// 5 %, reads as that one). Nothing for a time below a microsecond or beyond eleven days.
std::optional<std::string> TimeText(double seconds) {
  if (!(seconds >= 1e-6 && seconds <= 1e6)) return std::nullopt;
  if (seconds > 0.55) return Rounded(seconds) + text::kSeconds;
  const double denominator = 1 / seconds;
  for (const int tenths : stops::kDenominatorTenths) {
    if (std::abs(denominator - tenths / 10.0) <= 0.05 * tenths / 10.0) return "1/" + Decimal(tenths, 1);
  }
  return "1/" + Rounded(denominator);
}

std::optional<std::string> PowerShotShutter(std::int64_t value) {
  const std::int64_t eighths = value - 0x38;  // Tv 0, 1 s, is 0x38; a larger Tv is shorter
  const auto third = Thirds(eighths);
  if (third) {
    if (const auto mark = stops::TimeMarkOfThird(*third))
      return mark->fraction ? "1/" + Decimal(mark->tenths, 1) : Decimal(mark->tenths, 1) + text::kSeconds;
  }
  const double tv = third ? static_cast<double>(*third) / 3 : Stops(eighths);
  if (tv < -20 || tv > 20) return std::nullopt;
  return TimeText(std::exp2(-tv));
}

std::string IsoText(std::int64_t speed) { return text::kIso + std::to_string(speed); }

std::optional<std::string> PowerShotIso(std::int64_t value) {
  const std::int64_t eighths = value - 0x48;  // ISO 100
  const auto third = Thirds(eighths);
  if (third) {
    if (const auto speed = Entry(stops::kIsoSpeeds, stops::kFirstIsoThird, *third)) return IsoText(*speed);
  }
  const double stops = third ? static_cast<double>(*third) / 3 : Stops(eighths);
  if (stops < -10 || stops > 20) return std::nullopt;
  return IsoText(std::llround(100 * std::exp2(stops)));
}

// "+1 1/3 EV", "-2/3 EV", "0 EV": a sign, the whole stops and a fraction of one (either may be absent).
std::string EvText(bool negative, std::int64_t whole, const std::string& fraction) {
  if (whole == 0 && fraction.empty()) return std::string("0") + text::kEv;
  std::string out = negative ? "-" : "+";
  if (whole != 0) out += std::to_string(whole) + (fraction.empty() ? "" : " ");
  return out + fraction + text::kEv;
}

std::optional<std::string> PowerShotCompensation(std::int64_t value) {
  const std::int64_t eighths = 0x18 - value;  // 0 EV is 0x18; a smaller value is brighter
  if (eighths < -800 || eighths > 800) return std::nullopt;
  const std::int64_t magnitude = eighths < 0 ? -eighths : eighths;
  constexpr std::array<const char*, 8> kFractions = {"", "1/8", "1/4", "1/3", "1/2", "2/3", "3/4", "7/8"};
  return EvText(eighths < 0, magnitude / 8, kFractions[static_cast<std::size_t>(magnitude % 8)]);
}

std::optional<std::string> ExposureBias(std::int64_t milli) {
  if (milli < -1000000 || milli > 1000000) return std::nullopt;
  const std::int64_t magnitude = milli < 0 ? -milli : milli;
  const std::int64_t rest = magnitude % 1000;
  const auto near = [rest](std::int64_t mark) { return rest >= mark - 5 && rest <= mark + 5; };
  const char* fraction = rest == 0 ? "" : near(333) ? "1/3" : near(667) ? "2/3" : rest == 500 ? "1/2" : nullptr;
  if (fraction == nullptr) return (milli < 0 ? "" : "+") + Decimal(milli, 3) + text::kEv;
  return EvText(milli < 0, magnitude / 1000, fraction);
}

// A fixed-point amount with its unit; nothing for none or a negative one, or one beyond `largest`.
std::optional<std::string> Scaled(std::int64_t value, int decimals, std::int64_t largest, const char* before,
                                  const char* after) {
  if (value <= 0 || value > largest) return std::nullopt;
  return before + Decimal(value, decimals) + after;
}

// Every number a camera sends fits in 32 bits, signed or not; beyond them nothing is told (and the
// arithmetic below never overflows).
constexpr std::int64_t kLargestNumber = std::int64_t{1} << 32;

// The numbers that stand for the camera's own choice rather than an amount: automatic ISO.
bool Automatic(Meaning meaning, std::int64_t number) {
  if (meaning == Meaning::PowerShotIso) return number == 0;
  if (meaning == Meaning::ExposureIndex) return number == 0 || number == 0xFFFF;  // 0 is no speed
  return false;
}

std::optional<std::string> Told(Meaning meaning, std::int64_t number) {
  if (number < -kLargestNumber || number > kLargestNumber) return std::nullopt;
  if (Automatic(meaning, number)) return text::kAuto;
  switch (meaning) {
    case Meaning::Number: return std::nullopt;
    case Meaning::PowerShotAperture: return PowerShotAperture(number);
    case Meaning::PowerShotShutter: return PowerShotShutter(number);
    case Meaning::PowerShotIso: return PowerShotIso(number);
    case Meaning::PowerShotCompensation: return PowerShotCompensation(number);
    case Meaning::ZoomStep: return text::kZoomStep + std::to_string(number);
    case Meaning::FNumber: return Scaled(number, 2, 1000000, text::kFNumber, "");
    case Meaning::ExposureTime:
      if (number <= 0) return std::nullopt;
      return TimeText(static_cast<double>(number) / 10000);
    case Meaning::ExposureIndex:
      if (number < 0) return std::nullopt;
      return IsoText(number);
    case Meaning::ExposureBias: return ExposureBias(number);
    case Meaning::DigitalZoom: return Scaled(number, 1, 100000, "", text::kTimes);
    case Meaning::FocalLength: return Scaled(number, 2, 10000000, "", text::kMillimetres);
  }
  return std::nullopt;
}

// The number a value holds, nothing for a string or a value without bytes. The unsigned 32-bit types read
// as themselves, not as the signed number AsInteger gives.
std::optional<std::int64_t> NumberOf(const PropertyValue& value) {
  if (!value.HasBytes() || value.Type() == Code(DataType::WString)) return std::nullopt;
  if (value.Type() == Code(DataType::UInt32) || value.Type() == Code(DataType::UInt64))
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(value.AsInteger()));
  return value.AsInteger();
}

}  // namespace

Meaning MeaningOf(std::uint16_t code) {
  const catalog::Property* row = catalog::Find(code);
  return row == nullptr ? Meaning::Number : row->meaning;
}

std::string MeaningText(Meaning meaning, std::int64_t number) {
  return Told(meaning, number).value_or(std::to_string(number));
}

std::string AmountText(Meaning meaning, double amount) {
  if (!std::isfinite(amount) || std::abs(amount) > static_cast<double>(kLargestNumber)) return {};
  if (meaning == Meaning::ExposureTime && amount > 0) {
    if (const auto text = TimeText(amount / 10000)) return *text;
  }
  return MeaningText(meaning, std::llround(amount));
}

std::wstring ShownText(std::uint16_t code, const PropertyValue& value) {
  if (!value.Name().empty()) return value.Name();
  if (!value.HasBytes()) return value.ValueText();
  const auto number = NumberOf(value);
  if (!number) {
    std::wstring text = value.ValueText();
    return text.substr(0, text.find(L'\0'));  // the camera's terminating zero, and whatever follows it
  }
  return platform::Utf8ToWide(MeaningText(MeaningOf(code), *number));
}

std::optional<std::int64_t> Amount(std::uint16_t code, const PropertyValue& value) {
  const Meaning meaning = MeaningOf(code);
  const auto number = NumberOf(value);
  if (!number || catalog::SliderOrderOf(meaning) == catalog::SliderOrder::Camera || Automatic(meaning, *number) ||
      !Told(meaning, *number))
    return std::nullopt;
  return number;
}

}  // namespace camera
