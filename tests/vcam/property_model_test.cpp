// The virtual camera's properties follow the PowerShot value tables and rules.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ptp/codes.h"
#include "virtual/property_model.h"

namespace vcam {
namespace {

namespace prop = ptp::prop;
using ptp::DataType;

// Every value a PowerShot reports for each property (the tables the default props.xml names).
const std::map<std::uint16_t, std::set<std::int64_t>> kKnownValues = {
    {prop::BatteryKind, {5}},
    {prop::BatteryStatus, {1}},
    {prop::Quality, {5, 3, 2, 1}},
    {prop::ImageSize, {0, 1, 3, 7, 2}},
    {prop::SelfTimer, {0, 20, 100}},
    {prop::Flash, {0, 1, 2, 3, 4, 5, 6}},
    {prop::ExposureMode, {1, 2, 3, 4}},
    {prop::Metering, {3, 0, 1}},
    {prop::AfDistance, {0, 1, 3, 4, 7}},
    {prop::FocusPoint, {0x1000, 0x1001, 0x3000, 0x3001, 0x3002, 0x3003, 0x3004}},
    {prop::WhiteBalance, {0, 1, 2, 3, 4, 7, 6, 9}},
    {prop::Iso, {0, 0x45, 0x48, 0x50, 0x58, 0x60, 0x68}},
    {prop::Av, {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38}},
    {prop::Tv, {0x10, 0x18, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90}},
    {prop::ExposureComp, {0x08, 0x0B, 0x0D, 0x10, 0x13, 0x15, 0x18, 0x1B, 0x1D, 0x20, 0x23, 0x25, 0x28}},
    {prop::FlashComp, {0x08, 0x0B, 0x0D, 0x10, 0x13, 0x15, 0x18, 0x1B, 0x1D, 0x20, 0x23, 0x25, 0x28}},
    {prop::CaptureTransferMode, {0x0002, 0x0004, 0x0006, 0x0008, 0x000A, 0x000C, 0x000E}},
    {prop::ZoomPosition, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {prop::PhotoEffect, {0, 1, 2, 3, 4, 5}},
    {prop::AfLight, {0, 1}},
    {prop::EventRouting, {1, 2, 3, 4, 5, 6, 7}},
};

std::int64_t Integer(DataType type, const ptp::PropValue& value) { return ptp::ValueAsInteger(type, value).value(); }

std::uint16_t SetNumber(PropertyModel& model, std::uint16_t code, std::int64_t value) {
  const DataType type = model.Describe(code)->dataType;
  return model.Set(code, ptp::MakeValue(type, value).bytes);
}

// Checks that everything the model describes lies in the known tables.
void ExpectOnlyKnownValues(const PropertyModel& model) {
  for (std::uint16_t code : model.Codes()) {
    SCOPED_TRACE(code);
    ASSERT_EQ(kKnownValues.count(code), 1u);
    const auto& known = kKnownValues.at(code);
    const auto desc = model.Describe(code).value();
    EXPECT_EQ(known.count(Integer(desc.dataType, desc.current)), 1u);
    EXPECT_EQ(known.count(Integer(desc.dataType, desc.factoryDefault)), 1u);
    for (const auto& value : desc.enumeration) EXPECT_EQ(known.count(Integer(desc.dataType, value)), 1u);
  }
}

TEST(PropertyModel, DescribesTheDocumentedDefaults) {
  struct Expected {
    std::uint16_t code;
    DataType type;
    std::uint8_t getSet;
    ptp::PropForm form;
    std::int64_t current;
  };
  const Expected table[] = {
      {prop::Quality, DataType::UInt8, 1, ptp::PropForm::Enumeration, 3},
      {prop::ImageSize, DataType::UInt8, 1, ptp::PropForm::Enumeration, 0},
      {prop::Flash, DataType::UInt8, 1, ptp::PropForm::Enumeration, 1},
      {prop::ExposureMode, DataType::UInt8, 1, ptp::PropForm::Enumeration, 1},
      {prop::AfDistance, DataType::UInt8, 1, ptp::PropForm::Enumeration, 1},
      {prop::FocusPoint, DataType::UInt16, 1, ptp::PropForm::Enumeration, 0x3001},
      {prop::WhiteBalance, DataType::UInt8, 1, ptp::PropForm::Enumeration, 0},
      {prop::Iso, DataType::UInt16, 1, ptp::PropForm::Enumeration, 0},
      {prop::ExposureComp, DataType::UInt8, 1, ptp::PropForm::Enumeration, 0x18},
      {prop::FlashComp, DataType::UInt8, 1, ptp::PropForm::Enumeration, 0x18},
      {prop::CaptureTransferMode, DataType::UInt16, 1, ptp::PropForm::None, 0x0008},
      {prop::ZoomPosition, DataType::UInt16, 1, ptp::PropForm::Range, 0},
      {prop::AfLight, DataType::UInt16, 1, ptp::PropForm::Enumeration, 1},
      {prop::BatteryStatus, DataType::UInt32, 0, ptp::PropForm::None, 1},
      {prop::BatteryKind, DataType::UInt16, 0, ptp::PropForm::None, 5},
      {prop::EventRouting, DataType::UInt16, 1, ptp::PropForm::Enumeration, 4},
  };
  PropertyModel model(9);
  for (const Expected& e : table) {
    SCOPED_TRACE(e.code);
    const auto desc = model.Describe(e.code);
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->dataType, e.type);
    EXPECT_EQ(desc->getSet, e.getSet);
    EXPECT_EQ(desc->form, e.form);
    EXPECT_EQ(Integer(e.type, desc->current), e.current);
    EXPECT_EQ(desc->current.bytes.size(), ptp::DataTypeWidth(e.type));
  }
  const auto zoom = model.Describe(prop::ZoomPosition).value();
  EXPECT_EQ(Integer(DataType::UInt16, zoom.rangeMax), 9);
  EXPECT_EQ(Integer(DataType::UInt16, zoom.rangeStep), 1);
  EXPECT_FALSE(model.Describe(0xD0FF));
  ExpectOnlyKnownValues(model);
}

TEST(PropertyModel, HostWritesAreCheckedAgainstTheDescription) {
  PropertyModel model(9);
  struct Case {
    std::uint16_t code;
    std::vector<std::uint8_t> bytes;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {prop::Quality, {5}, ptp::rc::OK},
      {prop::Quality, {4}, ptp::rc::InvalidDevicePropValue},     // lossless: not offered
      {prop::Quality, {5, 0}, ptp::rc::InvalidDevicePropValue},  // wrong size
      {prop::Quality, {}, ptp::rc::InvalidDevicePropValue},
      {prop::ZoomPosition, {9, 0}, ptp::rc::OK},
      {prop::ZoomPosition, {10, 0}, ptp::rc::InvalidDevicePropValue},        // past the range
      {prop::BatteryStatus, {1, 0, 0, 0}, ptp::rc::InvalidDevicePropValue},  // read-only
      {prop::Av, {0x28, 0}, ptp::rc::InvalidDevicePropValue},                // read-only in P
      {prop::CaptureTransferMode, {2, 0}, ptp::rc::OK},
      {prop::CaptureTransferMode, {1, 0}, ptp::rc::InvalidDevicePropValue},
      {prop::CaptureTransferMode, {0, 0}, ptp::rc::InvalidDevicePropValue},
      {0xD0FF, {0}, ptp::rc::DevicePropNotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(model.Set(c.code, c.bytes), c.expected);
  }
  EXPECT_EQ(model.Number(prop::Quality), 5);
  EXPECT_EQ(model.Number(prop::ZoomPosition), 9);
  EXPECT_EQ(model.Number(prop::CaptureTransferMode), 2);
  EXPECT_EQ(model.Number(prop::BatteryStatus), 1);
}

TEST(PropertyModel, ExposureModeDecidesWhetherAvAndTvAreOffered) {
  struct Case {
    std::int64_t mode;
    bool avOffered;
    bool tvOffered;
  };
  const Case cases[] = {{1, false, false}, {2, false, true}, {3, true, false}, {4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PropertyModel model(9);
    ASSERT_EQ(SetNumber(model, prop::ExposureMode, c.mode), ptp::rc::OK);
    const auto av = model.Describe(prop::Av).value();
    const auto tv = model.Describe(prop::Tv).value();
    EXPECT_EQ(av.getSet, c.avOffered ? 1 : 0);
    EXPECT_EQ(tv.getSet, c.tvOffered ? 1 : 0);
    EXPECT_EQ(av.enumeration.size(), c.avOffered ? 10u : 0u);
    EXPECT_EQ(tv.enumeration.size(), c.tvOffered ? 14u : 0u);
    EXPECT_EQ(SetNumber(model, prop::Av, 0x38), c.avOffered ? ptp::rc::OK : ptp::rc::InvalidDevicePropValue);
    EXPECT_EQ(SetNumber(model, prop::Tv, 0x90), c.tvOffered ? ptp::rc::OK : ptp::rc::InvalidDevicePropValue);
    EXPECT_EQ(av.form, ptp::PropForm::Enumeration);
    ExpectOnlyKnownValues(model);
  }
}

TEST(PropertyModel, ChangedListNamesEachChangeOnceAndEmptiesWhenTaken) {
  PropertyModel model(9);
  EXPECT_TRUE(model.TakeChanged().empty());
  ASSERT_EQ(SetNumber(model, prop::WhiteBalance, 3), ptp::rc::OK);
  ASSERT_EQ(SetNumber(model, prop::ExposureMode, 4), ptp::rc::OK);
  ASSERT_EQ(SetNumber(model, prop::WhiteBalance, 1), ptp::rc::OK);
  ASSERT_NE(SetNumber(model, prop::Iso, 0x40), ptp::rc::OK);  // a refused write changes nothing
  EXPECT_EQ(model.TakeChanged(),
            (std::vector<std::uint16_t>{prop::WhiteBalance, prop::ExposureMode, prop::Av, prop::Tv}));
  EXPECT_TRUE(model.TakeChanged().empty());
  // The same mode again changes no description.
  ASSERT_EQ(SetNumber(model, prop::ExposureMode, 4), ptp::rc::OK);
  EXPECT_EQ(model.TakeChanged(), (std::vector<std::uint16_t>{prop::ExposureMode}));
}

TEST(PropertyModel, CameraChangesAnyValueItCanHoldButNothingElse) {
  PropertyModel model(9);
  EXPECT_TRUE(model.ChangeByCamera(prop::Av, 0x30));  // read-only for the host in P, not for the camera
  EXPECT_TRUE(model.ChangeByCamera(prop::ExposureMode, 3));
  EXPECT_FALSE(model.ChangeByCamera(prop::ExposureComp, 0x09));
  EXPECT_FALSE(model.ChangeByCamera(prop::ZoomPosition, 10));
  EXPECT_FALSE(model.ChangeByCamera(prop::BatteryStatus, 7));
  EXPECT_FALSE(model.ChangeByCamera(0xD0FF, 0));
  EXPECT_EQ(model.Number(prop::Av), 0x30);
  EXPECT_EQ(model.TakeChanged(), (std::vector<std::uint16_t>{prop::Av, prop::ExposureMode, prop::Tv}));
  ExpectOnlyKnownValues(model);
}

}  // namespace
}  // namespace vcam
