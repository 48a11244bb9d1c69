// What a virtual camera writes into its pictures' Exif: its settings as the marks cameras write (1/250 s,
// f/5.6, ISO 200, +1/3 EV), its maker's name as that maker's cameras spell it, and the segment right after
// the start of image, where cameras put it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "vcam/vcam_support.h"
#include "virtual/picture_exif.h"
#include "virtual/property_model.h"

namespace vcam::test {
namespace {

namespace prop = ptp::prop;

constexpr std::time_t kNoon = 1715083200;

ExifFacts FactsOf(const CameraSpec& spec, const PropertyModel& properties) {
  return PictureExifOf(spec, properties, kNoon, 640, 480);
}

// The SX100 IS's codes of each setting: the exposure they stand for, as the photographer reads it.
TEST(PictureExif, SettingsAreWrittenAsTheMarksCamerasWrite) {
  const CameraSpec spec;
  struct Case {
    std::uint16_t code;
    std::int64_t value;
    std::optional<ExifRational> rational;  // exposure time or f-number
    std::optional<std::uint16_t> iso;
    std::optional<ExifSignedRational> bias;
  };
  // clang-format off
  const Case cases[] = {
      {prop::Tv, 0x78, ExifRational{1, 250}, {}, {}},
      {prop::Tv, 0x18, ExifRational{15, 1}, {}, {}},
      {prop::Tv, 0x3B, ExifRational{4, 5}, {}, {}},     // a third shorter than 1 s: 0.8 s
      {prop::Tv, 0x93, ExifRational{1, 2500}, {}, {}},
      {prop::Av, 0x30, ExifRational{56, 10}, {}, {}},
      {prop::Av, 0x25, ExifRational{35, 10}, {}, {}},
      {prop::Av, 0x38, ExifRational{80, 10}, {}, {}},
      {prop::Iso, 0x50, {}, 200, {}},
      {prop::Iso, 0x45, {}, 80, {}},
      {prop::Iso, 0, {}, 80, {}},                        // automatic: the lowest speed it offers
      {prop::ExposureComp, 0x15, {}, {}, ExifSignedRational{1, 3}},
      {prop::ExposureComp, 0x1D, {}, {}, ExifSignedRational{-2, 3}},
      {prop::ExposureComp, 0x18, {}, {}, ExifSignedRational{0, 3}},
      {prop::ExposureComp, 0x08, {}, {}, ExifSignedRational{6, 3}},
  };
  // clang-format on
  for (const Case& c : cases) {
    PropertyModel properties(spec.modelData, spec.zoomMax);
    ASSERT_TRUE(properties.ChangeByCamera(c.code, c.value)) << std::hex << c.code << " " << c.value;
    const ExifFacts facts = FactsOf(spec, properties);
    SCOPED_TRACE(testing::Message() << std::hex << c.code << " " << c.value);
    switch (c.code) {
      case prop::Tv: EXPECT_EQ(facts.exposureTime, c.rational); break;
      case prop::Av: EXPECT_EQ(facts.fNumber, c.rational); break;
      case prop::Iso: EXPECT_EQ(facts.isoSpeed, c.iso); break;
      default: EXPECT_EQ(facts.exposureBias, c.bias); break;
    }
  }
}

// Canon's compacts write "Canon" and their model, Nikon's E-series "NIKON", the model and the firmware; a
// camera without the exposure settings (the Coolpix 3700 describes none) writes no exposure.
TEST(PictureExif, EachMakerNamesItselfAsItsCamerasDo) {
  std::vector<CameraSpec> specs = ModelSpecs();
  specs.push_back(StandardPtpSpec());
  for (const CameraSpec& spec : specs) {
    const PropertyModel properties(spec.modelData, spec.zoomMax);
    const ExifFacts facts = FactsOf(spec, properties);
    const std::string model(spec.model.begin(), spec.model.end());
    SCOPED_TRACE(model);
    EXPECT_EQ(facts.model, model);
    EXPECT_EQ(facts.dateTime.size(), 19u);
    if (spec.vendorId == 0x04A9) {
      EXPECT_EQ(facts.make, "Canon");
      EXPECT_EQ(facts.dotsPerInch, 180u);
      EXPECT_FALSE(facts.software);
      EXPECT_TRUE(facts.exposureTime && facts.fNumber && facts.isoSpeed && facts.exposureBias);
    } else {
      EXPECT_EQ(facts.make, "NIKON");
      EXPECT_EQ(facts.software, "E3700v1.2");
      EXPECT_FALSE(facts.exposureTime || facts.fNumber || facts.isoSpeed || facts.exposureBias);
    }
  }
}

class PictureExifCapture : public CameraTest {};

// A rendered picture starts with its Exif segment, in Intel byte order, and still decodes; a picture a test
// scripts is delivered as it was given.
TEST_F(PictureExifCapture, ThePictureStartsWithItsExifSegment) {
  StartReleaseControl();
  ASSERT_TRUE(SetProperty(prop::CaptureTransferMode, ptp::DataType::UInt16, 0x0002).ok());
  ASSERT_TRUE(Run(ptp::op::CanonRelease).ok());
  ASSERT_TRUE(NextEvent());
  const std::vector<std::uint8_t> picture = camera_->LastPicture();
  ASSERT_GT(picture.size(), 20u);
  const std::string head(picture.begin(), picture.begin() + 20);
  EXPECT_EQ(head.substr(0, 4), "\xFF\xD8\xFF\xE1");
  EXPECT_EQ(head.substr(6, 10), std::string("Exif\0\0II*\0", 10));
  const std::size_t length = picture[4] << 8 | picture[5];
  ASSERT_LT(length + 4, picture.size());
  const std::string segment(picture.begin() + 4, picture.begin() + 4 + static_cast<std::ptrdiff_t>(length));
  EXPECT_NE(segment.find(std::string("Canon\0Canon PowerShot SX100 IS\0", 31)), std::string::npos);
  EXPECT_EQ(picture[4 + length], 0xFF);  // the next marker follows the segment
  const auto decoded = DecodeJpeg(picture);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 320u);
}

}  // namespace
}  // namespace vcam::test
