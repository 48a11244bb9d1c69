// Device information and properties as the host reaches them over a PTP session: the lists follow the
// camera's model and release control, the rules of writes and of the exposure modes hold. What the
// descriptions hold, model by model, is compared with the published facts in conformance_test.cpp.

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

std::int64_t Integer(const ptp::DevicePropDesc& desc, const ptp::PropValue& value) {
  return ptp::ValueAsInteger(desc.dataType, value).value_or(-1);
}

using CameraProperties = CameraTest;

TEST_F(CameraProperties, DeviceInfoGrowsWithReleaseControlAndShrinksAfterIt) {
  const auto before = DeviceInfo();
  ASSERT_TRUE(before);
  ASSERT_TRUE(before->serialNumber);
  EXPECT_EQ(camera_->InternalName(), u"virtual:powershot-" + *before->serialNumber);
  EXPECT_EQ(before->deviceProperties, camera_->Spec().modelData->propertiesBefore);
  // Properties not listed yet cannot be reached.
  EXPECT_FALSE(Describe(prop::ZoomPosition));
  EXPECT_TRUE(Describe(prop::BatteryStatus));

  StartReleaseControl();
  EXPECT_TRUE(camera_->ReleaseControlActive());
  const auto after = DeviceInfo();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->deviceProperties, camera_->Spec().modelData->properties);
  EXPECT_EQ(after->operations, before->operations);
  EXPECT_TRUE(Describe(prop::ZoomPosition));

  ASSERT_TRUE(Run(op::CanonTerminateReleaseControl).ok());
  EXPECT_FALSE(camera_->ReleaseControlActive());
  EXPECT_FALSE(Lists(DeviceInfo()->deviceProperties, prop::ZoomPosition));
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RunIn(op::GetDevicePropDesc, {prop::ZoomPosition}, data).code, rc::ParameterNotSupported);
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

  // The SX100 IS (sx100is.model): zoom 0 to 28, white balance 0 1 2 3 4 7 6, the capture transfer mode
  // listing 1 2 3 but taking any combination of its bits, the owner name an array of UINT8, its OS a string.
  const auto owner = ptp::MakeArrayValue(DataType::ArrayUInt8, std::vector<std::int64_t>{'L', 'U', 'M', 0});
  const auto os = ptp::MakeStringValue(u"Linux");
  struct Write {
    std::uint16_t code;
    std::uint16_t expected;
    std::vector<std::uint8_t> bytes;
  };
  // clang-format off
  const Write writes[] = {
      {prop::ZoomPosition, rc::InvalidDevicePropValue, {29, 0}},        // out of range
      {prop::WhiteBalance, rc::InvalidDevicePropValue, {5}},            // not in the list
      {prop::WhiteBalance, rc::InvalidDevicePropValue, {1, 0}},         // wrong size
      {prop::WhiteBalance, rc::OK, {7}},
      {prop::BatteryStatus, rc::InvalidDevicePropValue, {2, 0, 0, 0}},  // read-only
      {prop::Flash, rc::InvalidDevicePropValue, {1}},                   // read-only with the flash down
      {prop::CaptureTransferMode, rc::OK, {13, 0}},                     // beyond the list, as cameras take it
      {prop::CaptureTransferMode, rc::InvalidDevicePropValue, {16, 0}},
      {prop::CaptureTransferMode, rc::InvalidDevicePropValue, {0, 0}},
      {0xD033, rc::OK, owner.bytes},
      {0xD033, rc::InvalidDevicePropValue, {4, 0, 0, 0, 'L'}},          // the count says more than follows
      {0xD406, rc::OK, os.bytes},
      {0xD406, rc::InvalidDevicePropValue, {3, 'L', 0, 0}},             // a string cut short
      {0xD0EE, rc::ParameterNotSupported, {0}},                         // not listed
  };
  // clang-format on
  for (const Write& w : writes) {
    const std::uint32_t params[] = {w.code};
    EXPECT_EQ(session_->RunOut(op::SetDevicePropValue, params, w.bytes).code, w.expected) << std::hex << w.code;
  }
  EXPECT_EQ(camera_->PropertyValue(prop::ZoomPosition), 4);
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 7);
  EXPECT_EQ(camera_->PropertyValue(prop::CaptureTransferMode), 13);
  ASSERT_TRUE(RunIn(op::GetDevicePropValue, {0xD033}, value).ok());
  EXPECT_EQ(value, owner.bytes);
  EXPECT_EQ(Describe(0xD406)->current, os);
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

// The A640's published modes (a640.md): the descriptions follow the exposure mode, and a value the host
// chose stays where the new mode offers it.
TEST_F(CameraProperties, ExposureModeChangesTheDescriptionsAndTheChangedList) {
  OpenCamera(CameraSpec(ModelSpecs()[3]));
  ASSERT_EQ(camera_->Spec().model, u"Canon PowerShot A640");
  StartReleaseControl();
  EXPECT_EQ(Describe(prop::Av)->getSet, 0);
  EXPECT_TRUE(Describe(prop::Av)->enumeration.empty());
  EXPECT_EQ(SetProperty(prop::Av, DataType::UInt16, 0x28).code, rc::InvalidDevicePropValue);
  ASSERT_TRUE(SetProperty(prop::Iso, DataType::UInt16, 80).ok());          // ISO 200, offered in M too
  ASSERT_TRUE(SetProperty(prop::ExposureComp, DataType::UInt8, 27).ok());  // -1/3, none in M
  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 3).ok());   // Av
  const auto av = Describe(prop::Av);
  EXPECT_EQ(av->getSet, 1);
  EXPECT_EQ(av->enumeration.size(), 10u);
  EXPECT_EQ(Describe(prop::Tv)->getSet, 0);
  EXPECT_TRUE(SetProperty(prop::Av, DataType::UInt16, 0x30).ok());

  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 4).ok());  // M
  EXPECT_EQ(camera_->PropertyValue(prop::Av), 0x30);
  EXPECT_EQ(camera_->PropertyValue(prop::Iso), 80);
  const auto compensation = Describe(prop::ExposureComp);
  EXPECT_EQ(compensation->getSet, 0);
  EXPECT_EQ(Integer(*compensation, compensation->current), 24);
  const auto flashQuantity = Describe(0xD042);
  EXPECT_EQ(flashQuantity->getSet, 1);
  EXPECT_EQ(Integer(*flashQuantity, flashQuantity->current), 0);  // the camera's own choice gives way

  ASSERT_TRUE(SetProperty(prop::Iso, DataType::UInt16, 72).ok());
  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 1).ok());  // P: the camera chooses again
  EXPECT_EQ(camera_->PropertyValue(prop::Av), 40);
  EXPECT_EQ(camera_->PropertyValue(0xD042), 2);
  EXPECT_EQ(camera_->PropertyValue(prop::Iso), 72);
  EXPECT_EQ(Describe(prop::ExposureComp)->getSet, 1);
}

TEST_F(CameraProperties, ChangedListNamesEachChangeOnceWhereTheModelListsIt) {
  OpenCamera(CameraSpec(ModelSpecs()[1]));  // the G9 lists 0x9020
  StartReleaseControl();
  EXPECT_EQ(ChangedParams(), std::vector<std::uint16_t>{});
  ASSERT_TRUE(SetProperty(prop::WhiteBalance, DataType::UInt8, 3).ok());
  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 3).ok());
  ASSERT_TRUE(SetProperty(prop::WhiteBalance, DataType::UInt8, 1).ok());
  ASSERT_NE(SetProperty(prop::Iso, DataType::UInt16, 0x40).code, rc::OK);  // a refused write changes nothing
  // Av priority changes the flash list and makes the aperture the host's (g9.model, inferred modes).
  EXPECT_EQ(ChangedParams(),
            (std::vector<std::uint16_t>{prop::WhiteBalance, prop::ExposureMode, prop::Flash, prop::Av}));
  EXPECT_TRUE(ChangedParams().empty());
  ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, 3).ok());  // the same mode again
  EXPECT_EQ(ChangedParams(), (std::vector<std::uint16_t>{prop::ExposureMode}));

  OpenCamera(SmallPictures());  // the SX100 IS lists none
  StartReleaseControl();
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RunIn(op::CanonGetChangedReleaseParams, {}, data).code, rc::CanonUnknownCommand);
}

TEST_F(CameraProperties, CameraSideChangeIsReportedByEventAndInTheChangedList) {
  OpenCamera(CameraSpec(ModelSpecs()[1]));
  StartReleaseControl();
  ChangedParams();
  EXPECT_FALSE(camera_->ChangeProperty(prop::ZoomPosition, 99));
  EXPECT_FALSE(camera_->ChangeProperty(prop::BatteryStatus, 7));
  EXPECT_FALSE(camera_->ChangeProperty(0xD032, 1));      // the model name is no number
  EXPECT_TRUE(camera_->ChangeProperty(prop::Av, 0x30));  // offered in Av and M, the camera's own in P
  ASSERT_TRUE(camera_->ChangeProperty(prop::ZoomPosition, 7));
  for (const std::uint16_t code : {prop::Av, prop::ZoomPosition}) {
    const auto event = NextEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->code, ptp::ev::CanonRcPropChanged);
    EXPECT_EQ(event->params, (std::vector<std::uint32_t>{code}));
  }
  EXPECT_EQ(ChangedParams(), (std::vector<std::uint16_t>{prop::Av, prop::ZoomPosition}));
  EXPECT_EQ(ptp::ValueAsInteger(DataType::UInt16, Describe(prop::ZoomPosition)->current), 7);
}

TEST_F(CameraProperties, ReleaseControlOperationsNeedReleaseControl) {
  for (std::uint16_t code : {op::CanonViewFinderOn, op::CanonRelease, op::CanonDoAeAfAwb})
    EXPECT_EQ(Run(code).code, rc::CanonOperationRefused) << code;
  EXPECT_EQ(camera_->OperationCount(op::CanonRelease), 1);
}

TEST_F(CameraProperties, ReleaseControlStartsOnceAndAnnouncesTheNewMode) {
  CameraSpec spec = SmallPictures();
  spec.modeChangeDelay = std::chrono::milliseconds(50);
  OpenCamera(spec);
  ASSERT_TRUE(Run(op::CanonInitiateReleaseControl).ok());
  EXPECT_EQ(Run(op::CanonInitiateReleaseControl).code, rc::CanonAlreadyInReleaseControl);
  EXPECT_TRUE(camera_->ReleaseControlActive());
  const auto changed = NextEvent();
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->code, ptp::ev::StorageInfoChanged);
  EXPECT_EQ(changed->params, (std::vector<std::uint32_t>{ptp::kCardStorageId}));
  EXPECT_FALSE(NextEvent(100ms));  // once, for the call that started it
  ASSERT_TRUE(Run(op::CanonTerminateReleaseControl).ok());
  StartReleaseControl();
}

// A later model without the extension: no vendor operation is listed and each is unknown; its model
// name reads the same in the DeviceInfo and in the name properties.
TEST_F(CameraProperties, ACameraWithoutReleaseControlListsNoneOfItAndNamesItselfThroughout) {
  OpenCamera(ModelWithoutRemoteControl());
  const auto info = DeviceInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->model, u"Canon PowerShot SX200 IS");
  EXPECT_TRUE(std::none_of(info->operations.begin(), info->operations.end(),
                           [](std::uint16_t code) { return (code & 0xF000) == 0x9000; }));
  EXPECT_EQ(Run(op::CanonInitiateReleaseControl).code, rc::CanonUnknownCommand);
  for (const std::uint16_t code : {prop::ModelName, ptp::kPropDeviceFriendlyName})
    EXPECT_EQ(Describe(code)->current, ptp::MakeStringValue(u"Canon PowerShot SX200 IS")) << std::hex << code;
}

// Operations the model does not list are unknown to the camera: Canon's answer for its vendor codes, the
// standard's for others. Keep-alive (0x9003) is listed by the A95 and S60, not by the later models.
TEST_F(CameraProperties, OperationsAreAnsweredAsTheModelListsThem) {
  struct Case {
    std::size_t model;
    std::uint16_t operation;
    std::uint16_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {0, op::CanonKeepDeviceOn, rc::CanonUnknownCommand},             // SX100 IS
      {0, op::CanonGetChangedReleaseParams, rc::CanonUnknownCommand},
      {3, op::CanonKeepDeviceOn, rc::CanonUnknownCommand},             // A640
      {2, op::CanonDoAeAfAwb, rc::CanonUnknownCommand},                // S5 IS: no 0x900D
      {1, op::CanonDoAeAfAwb, rc::OK},                                 // G9
      {5, op::CanonKeepDeviceOn, rc::OK},                              // S60
      {0, 0x1017, rc::OperationNotSupported},                          // listed, not made by the virtual camera
      {4, 0x1017, rc::OperationNotSupported},                          // A95: not listed
      {3, op::InitiateCapture, rc::OperationNotSupported},             // A640: listed; PowerShots release
  };
  // clang-format on
  for (const Case& c : cases) {
    OpenCamera(CameraSpec(ModelSpecs()[c.model]));
    StartReleaseControl();
    EXPECT_EQ(Run(c.operation).code, c.expected) << std::hex << c.operation << " on model " << c.model;
  }
}

}  // namespace
}  // namespace vcam::test
