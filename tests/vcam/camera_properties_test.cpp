// Device information and properties as the host reaches them over a PTP session.

#include <gtest/gtest.h>

#include <algorithm>

#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;
namespace prop = ptp::prop;
using ptp::DataType;

bool Lists(const std::vector<std::uint16_t>& codes, std::uint16_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

using CameraProperties = CameraTest;

TEST_F(CameraProperties, DeviceInfoDescribesAPowerShotAndGrowsWithReleaseControl) {
  const auto before = DeviceInfo();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->standardVersion, 100);
  EXPECT_EQ(before->vendorExtensionId, 6u);
  EXPECT_EQ(before->vendorExtensionVersion, 100);
  EXPECT_FALSE(before->vendorExtensionDesc);
  EXPECT_EQ(before->manufacturer, u"Canon Inc.");
  EXPECT_EQ(before->model, u"Canon PowerShot SX100 IS");
  EXPECT_EQ(before->deviceVersion, u"1-4.2.1.0");
  ASSERT_TRUE(before->serialNumber);
  EXPECT_EQ(camera_->InternalName(), u"virtual:powershot-" + *before->serialNumber);
  for (std::uint16_t code : {op::CanonInitiateReleaseControl, op::CanonRelease, op::CanonGetViewFinderImage,
                             op::GetPartialObject, std::uint16_t{0x9001}})
    EXPECT_TRUE(before->Supports(code)) << code;
  EXPECT_EQ(before->events, (std::vector<std::uint16_t>{0x4006, 0xC008, 0xC009, 0xC00A, 0xC00C, 0xC00E}));
  EXPECT_EQ(before->captureFormats, (std::vector<std::uint16_t>{0x3801}));
  EXPECT_EQ(before->imageFormats, (std::vector<std::uint16_t>{0x3801, 0xB101}));
  EXPECT_TRUE(Lists(before->deviceProperties, prop::BatteryStatus));
  EXPECT_FALSE(Lists(before->deviceProperties, prop::ZoomPosition));
  // Properties not listed yet cannot be reached.
  EXPECT_FALSE(Describe(prop::ZoomPosition));
  EXPECT_TRUE(Describe(prop::BatteryStatus));

  StartReleaseControl();
  EXPECT_TRUE(camera_->ReleaseControlActive());
  const auto after = DeviceInfo();
  ASSERT_TRUE(after);
  for (std::uint16_t code : {prop::Quality, prop::ImageSize, prop::ExposureMode, prop::Av, prop::Tv, prop::ZoomPosition,
                             prop::CaptureTransferMode, prop::BatteryStatus})
    EXPECT_TRUE(Lists(after->deviceProperties, code)) << code;

  ASSERT_TRUE(Run(op::CanonTerminateReleaseControl).ok());
  EXPECT_FALSE(camera_->ReleaseControlActive());
  EXPECT_FALSE(Lists(DeviceInfo()->deviceProperties, prop::ZoomPosition));
}

TEST_F(CameraProperties, DescribeReadAndWrite) {
  StartReleaseControl();
  const auto zoom = Describe(prop::ZoomPosition);
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->form, ptp::PropForm::Range);
  EXPECT_EQ(ptp::ValueAsInteger(DataType::UInt16, zoom->rangeMax), camera_->Spec().zoomMax);

  EXPECT_TRUE(SetProperty(prop::ZoomPosition, DataType::UInt16, 4).ok());
  std::vector<std::uint8_t> value;
  ASSERT_TRUE(RunIn(op::GetDevicePropValue, {prop::ZoomPosition}, value).ok());
  EXPECT_EQ(value, (std::vector<std::uint8_t>{4, 0}));
  EXPECT_EQ(camera_->PropertyValue(prop::ZoomPosition), 4);

  struct Refusal {
    std::uint16_t code;
    std::vector<std::uint8_t> bytes;
    std::uint16_t expected;
  };
  const Refusal refusals[] = {
      {prop::ZoomPosition, {10, 0}, rc::InvalidDevicePropValue},        // out of range
      {prop::WhiteBalance, {5}, rc::InvalidDevicePropValue},            // not in the list
      {prop::WhiteBalance, {1, 0}, rc::InvalidDevicePropValue},         // wrong size
      {prop::BatteryStatus, {2, 0, 0, 0}, rc::InvalidDevicePropValue},  // read-only
      {0xD0EE, {0}, rc::DevicePropNotSupported},
  };
  for (const Refusal& r : refusals) {
    const std::uint32_t params[] = {r.code};
    EXPECT_EQ(session_->RunOut(op::SetDevicePropValue, params, r.bytes).code, r.expected) << r.code;
  }
  EXPECT_EQ(camera_->PropertyValue(prop::ZoomPosition), 4);
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 0);
}

TEST_F(CameraProperties, RefusedPropertyAnswersNotSupportedEverywhere) {
  StartReleaseControl();
  camera_->RefuseProperty(prop::WhiteBalance);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RunIn(op::GetDevicePropDesc, {prop::WhiteBalance}, data).code, rc::DevicePropNotSupported);
  EXPECT_EQ(RunIn(op::GetDevicePropValue, {prop::WhiteBalance}, data).code, rc::DevicePropNotSupported);
  EXPECT_EQ(SetProperty(prop::WhiteBalance, DataType::UInt8, 1).code, rc::DevicePropNotSupported);
  EXPECT_TRUE(Describe(prop::Quality));
}

TEST_F(CameraProperties, ExposureModeChangesAvAndTvAndTheChangedList) {
  StartReleaseControl();
  EXPECT_EQ(Describe(prop::Av)->getSet, 0);
  EXPECT_TRUE(Describe(prop::Av)->enumeration.empty());
  EXPECT_EQ(SetProperty(prop::Av, DataType::UInt16, 0x28).code, rc::InvalidDevicePropValue);
  ChangedParams();  // start from an empty list

  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 3).ok());  // Av priority
  EXPECT_EQ(ChangedParams(), (std::vector<std::uint16_t>{prop::ExposureMode, prop::Av, prop::Tv}));
  EXPECT_TRUE(ChangedParams().empty());
  const auto av = Describe(prop::Av);
  EXPECT_EQ(av->getSet, 1);
  EXPECT_EQ(av->enumeration.size(), 10u);
  EXPECT_EQ(Describe(prop::Tv)->getSet, 0);
  EXPECT_TRUE(SetProperty(prop::Av, DataType::UInt16, 0x28).ok());
  EXPECT_EQ(ChangedParams(), (std::vector<std::uint16_t>{prop::Av}));
}

TEST_F(CameraProperties, CameraSideChangeIsReportedByEventAndInTheChangedList) {
  StartReleaseControl();
  ChangedParams();
  EXPECT_FALSE(camera_->ChangeProperty(prop::ZoomPosition, 99));
  ASSERT_TRUE(camera_->ChangeProperty(prop::ZoomPosition, 7));
  const auto event = NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->code, ptp::ev::CanonRcPropChanged);
  EXPECT_EQ(event->params, (std::vector<std::uint32_t>{prop::ZoomPosition}));
  EXPECT_EQ(ChangedParams(), (std::vector<std::uint16_t>{prop::ZoomPosition}));
  EXPECT_EQ(ptp::ValueAsInteger(DataType::UInt16, Describe(prop::ZoomPosition)->current), 7);
}

TEST_F(CameraProperties, ReleaseControlOperationsNeedReleaseControl) {
  for (std::uint16_t code : {op::CanonViewFinderOn, op::CanonRelease, op::CanonDoAeAfAwb})
    EXPECT_EQ(Run(code).code, rc::CanonOperationRefused) << code;
  EXPECT_EQ(camera_->OperationCount(op::CanonRelease), 1);
  EXPECT_TRUE(Run(op::CanonKeepDeviceOn).ok());
}

}  // namespace
}  // namespace vcam::test
