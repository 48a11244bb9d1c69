// Values told by their meaning: the PowerShot's APEX codes and the standard's units, thirds and halves,
// automatic, and numbers no meaning can stand for; what a value of a property shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "catalog/properties.h"
#include "platform/codepage.h"
#include "properties/value_meaning.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

using catalog::Meaning;
using namespace std::string_literals;

TEST(ValueMeaningTest, TellsEachMeaningIncludingOddAndHostileNumbers) {
  constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMostNegative = std::numeric_limits<std::int64_t>::min();
  struct Case {
    Meaning meaning;
    std::int64_t number;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {Meaning::PowerShotAperture, 0x24, "f/3.4"},     // a half stop: 2^(3.5/2), as computed
      {Meaning::PowerShotAperture, 0x08, "f/1"},       // Av 0
      {Meaning::PowerShotAperture, 0x00, "f/0.7"},     // Av -1
      {Meaning::PowerShotAperture, 0x70, "f/90"},      // Av 13, the last customary third
      {Meaning::PowerShotAperture, 0x7B, "f/144"},     // Av 14 1/3, beyond them: computed
      {Meaning::PowerShotAperture, -8, "f/0.5"},       // Av -2, a negative value of a signed type
      {Meaning::PowerShotAperture, 0xFFFF, "65535"},   // Av 8190: no lens
      {Meaning::PowerShotShutter, 0x3B, "0.8 с"},      // Tv 1/3
      {Meaning::PowerShotShutter, 0x3D, "0.6 с"},
      {Meaning::PowerShotShutter, 0x3C, "0.7 с"},      // a half stop
      {Meaning::PowerShotShutter, 0x5D, "1/25"},
      {Meaning::PowerShotShutter, 0xA0, "1/8000"},
      {Meaning::PowerShotShutter, 0x08, "60 с"},       // Tv -6
      {Meaning::PowerShotShutter, 0x00, "128 с"},      // Tv -7, beyond the customary ones
      {Meaning::PowerShotShutter, 0xFFFF, "65535"},
      {Meaning::PowerShotIso, 0x4B, "ISO 125"},
      {Meaning::PowerShotIso, 0x4D, "ISO 160"},
      {Meaning::PowerShotIso, 0x70, "ISO 3200"},
      {Meaning::PowerShotIso, 0x4C, "ISO 141"},        // a half stop
      {Meaning::PowerShotIso, 0xFFFF, "65535"},
      {Meaning::PowerShotCompensation, 0x14, "+1/2 EV"},
      {Meaning::PowerShotCompensation, 0x00, "+3 EV"},
      {Meaning::PowerShotCompensation, 0xFF, "-28 7/8 EV"},
      {Meaning::PowerShotCompensation, kMostNegative, "-9223372036854775808"},
      {Meaning::ZoomStep, 3, "шаг зума 3"},
      {Meaning::ZoomStep, 0, "шаг зума 0"},
      {Meaning::FNumber, 280, "f/2.8"},
      {Meaning::FNumber, 400, "f/4"},
      {Meaning::FNumber, 1100, "f/11"},
      {Meaning::FNumber, 125, "f/1.25"},
      {Meaning::FNumber, 0, "0"},
      {Meaning::FNumber, -5, "-5"},
      {Meaning::ExposureTime, 40, "1/250"},
      {Meaning::ExposureTime, 333, "1/30"},            // 1/30.03
      {Meaning::ExposureTime, 6, "1/1600"},            // 1/1667, within 5 % of the customary mark
      {Meaning::ExposureTime, 45, "1/222"},            // near no mark
      {Meaning::ExposureTime, 1, "1/10000"},
      {Meaning::ExposureTime, 8000, "0.8 с"},
      {Meaning::ExposureTime, 10000, "1 с"},
      {Meaning::ExposureTime, 13000, "1.3 с"},
      {Meaning::ExposureTime, 150000, "15 с"},
      {Meaning::ExposureTime, 0xFFFFFFFF, "429497 с"},
      {Meaning::ExposureTime, 0, "0"},
      {Meaning::ExposureTime, kHuge, "9223372036854775807"},
      {Meaning::ExposureIndex, 400, "ISO 400"},
      {Meaning::ExposureIndex, 0xFFFF, "Авто"},
      {Meaning::ExposureIndex, 0, "Авто"},
      {Meaning::ExposureIndex, 0xFFFE, "ISO 65534"},
      {Meaning::ExposureIndex, -100, "-100"},
      {Meaning::ExposureBias, 333, "+1/3 EV"},
      {Meaning::ExposureBias, -667, "-2/3 EV"},
      {Meaning::ExposureBias, 1330, "+1 1/3 EV"},      // thirds rounded by the camera
      {Meaning::ExposureBias, -1000, "-1 EV"},
      {Meaning::ExposureBias, 500, "+1/2 EV"},
      {Meaning::ExposureBias, 300, "+0.3 EV"},
      {Meaning::ExposureBias, 0, "0 EV"},
      {Meaning::ExposureBias, -32768, "-32.768 EV"},
      {Meaning::ExposureBias, 2000000, "2000000"},
      {Meaning::DigitalZoom, 15, "1.5×"},
      {Meaning::DigitalZoom, 10, "1×"},
      {Meaning::DigitalZoom, 0, "0"},
      {Meaning::FocalLength, 620, "6.2 мм"},
      {Meaning::FocalLength, 5000, "50 мм"},
      {Meaning::FocalLength, 1875, "18.75 мм"},
      {Meaning::FocalLength, -1, "-1"},
      {Meaning::Number, 0x8001, "32769"},              // a vendor's own choice of a standard list
      {Meaning::Number, -1, "-1"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(MeaningText(c.meaning, c.number), c.text) << static_cast<int>(c.meaning) << " " << std::hex << c.number;
  }
}

// A picture's amounts fall between the numbers of a unit: a fast time in 0.1 ms keeps its fraction, every
// other amount is told at its nearest number; what is no number is told as nothing.
TEST(ValueMeaningTest, AmountsBetweenTheNumbersOfAUnit) {
  struct Case {
    Meaning meaning;
    double amount;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {Meaning::ExposureTime, 2.5, "1/4000"},       // 2 and 3 would read 1/5000 and 1/3200
      {Meaning::ExposureTime, 1.5625, "1/6400"},
      {Meaning::ExposureTime, 1.25, "1/8000"},
      {Meaning::ExposureTime, 10000.0 / 1500, "1/1500"},
      {Meaning::ExposureTime, 150000, "15 с"},
      {Meaning::ExposureTime, 0, "0"},
      {Meaning::FNumber, 560.0001, "f/5.6"},
      {Meaning::ExposureBias, 1000.0 / 3, "+1/3 EV"},
      {Meaning::ExposureBias, -2000.0 / 3, "-2/3 EV"},
      {Meaning::ExposureIndex, 199.6, "ISO 200"},
      {Meaning::ExposureTime, std::numeric_limits<double>::quiet_NaN(), ""},
      {Meaning::FNumber, std::numeric_limits<double>::infinity(), ""},
      {Meaning::ExposureBias, -1e300, ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(AmountText(c.meaning, c.amount), c.text) << c.amount;
}

// The PowerShot's names in props.xml are the customary marks of its codes: told by meaning, each code
// reads as its name (ISO with its word, compensation with its unit).
TEST(ValueMeaningTest, ThePowerShotCodesReadAsTheNamesPropsXmlGivesThem) {
  struct Named {
    Meaning meaning;
    std::span<const catalog::Value> values;
    std::string before;
    std::string after;
  };
  const Named tables[] = {{Meaning::PowerShotAperture, catalog::values::kAv, "", ""},
                          {Meaning::PowerShotShutter, catalog::values::kTv, "", ""},
                          {Meaning::PowerShotIso, catalog::values::kIso, "ISO ", ""},
                          {Meaning::PowerShotCompensation, catalog::values::kCompensation, "", " EV"}};
  for (const Named& table : tables) {
    for (const catalog::Value& value : table.values) {
      const std::string name = value.name;
      const std::string expected = name == "Авто" ? name : table.before + name + table.after;
      EXPECT_EQ(MeaningText(table.meaning, value.number), expected) << std::hex << value.number;
    }
  }
}

TEST(ValueMeaningTest, AValueShowsItsNameElseItsTextElseItsMeaning) {
  PropertyValue noBytes;
  noBytes.SetWithoutBytes(kUInt16, 2, {});
  PropertyValue longTime;
  const std::uint8_t allOnes[] = {0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_TRUE(longTime.SetFromBytes(Code(DataType::UInt32), allOnes, {}, 4));
  struct Case {
    const char* what;
    std::uint16_t code;
    PropertyValue value;
    std::wstring shown;
  };
  const Case cases[] = {
      {"a name wins", catalog::prop::Tv, Value(kUInt16, 0x60, L"выдержка"), L"выдержка"},
      {"unnamed, by meaning", catalog::prop::Tv, Value(kUInt16, 0x60), L"1/30"},
      {"the standard's time", catalog::prop::StdExposureTime, Value(Code(DataType::UInt32), 40), L"1/250"},
      {"an unsigned 32-bit number is no negative one", catalog::prop::StdExposureTime, longTime, L"429497 с"},
      {"a signed value", catalog::prop::StdExposureBiasCompensation, Value(Code(DataType::Int16), -333), L"-1/3 EV"},
      {"a string up to its terminating zero", catalog::prop::StdImageSize, StringValue(u"640x480\0junk"s), L"640x480"},
      {"a code of no meaning", 0xD0FF, Value(kUInt8, 200), L"200"},
      {"no bytes", catalog::prop::Tv, noBytes, L"_BAD_DP"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.code, c.value), c.shown) << c.what;
}

}  // namespace
}  // namespace camera::proptest
