// The camera of standard PTP capture: InitiateCapture stores a picture that ObjectAdded and then
// CaptureComplete announce on the interrupt endpoint, the picture reads back in parts and is deleted;
// what the camera does not have is refused with the standard's response codes; its properties are
// written with the standard's answers.

#include <gtest/gtest.h>

#include "ptp/bytes.h"
#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;
namespace prop = ptp::prop;
using ptp::DataType;

// The standard camera with pictures an eighth of their size, quick under the sanitizers.
CameraSpec SmallStandardCamera() {
  CameraSpec spec = StandardPtpSpec();
  for (auto& [text, size] : spec.standardPictureSizes) size = {size.width / 8, size.height / 8};
  spec.releaseDelay = 5ms;
  return spec;
}

class StandardCamera : public CameraTest {
 protected:
  void SetUp() override { OpenCamera(SmallStandardCamera()); }

  ptp::Result SetString(std::uint16_t code, std::u16string_view text) {
    const std::uint32_t params[] = {code};
    return session_->RunOut(op::SetDevicePropValue, params, ptp::MakeStringValue(std::u16string(text)).bytes);
  }

  // The events of one capture: ObjectAdded with the new handle, then CaptureComplete naming the capture's
  // transaction. Returns the handle.
  std::uint32_t PictureEvents(std::uint32_t captureTransaction) {
    const auto added = NextEvent();
    EXPECT_TRUE(added && added->code == ptp::ev::ObjectAdded && added->params.size() == 1);
    const auto complete = NextEvent();
    EXPECT_TRUE(complete && complete->code == ptp::ev::CaptureComplete);
    EXPECT_EQ(complete ? complete->params : std::vector<std::uint32_t>{},
              std::vector<std::uint32_t>{captureTransaction});
    return added && !added->params.empty() ? added->params[0] : 0;
  }

  std::optional<ptp::ObjectInfo> ObjectInfo(std::uint32_t handle) {
    std::vector<std::uint8_t> data;
    if (!RunIn(op::GetObjectInfo, {handle}, data).ok()) return std::nullopt;
    return ptp::ParseObjectInfo(data);
  }
};

TEST_F(StandardCamera, InitiateCaptureStoresAPictureThatReadsBackInPartsAndDeletes) {
  // The first transaction of the session (OpenSession is 0): 0 and 0 take the camera's card and format.
  ASSERT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::OK);
  const std::uint32_t handle = PictureEvents(1);
  const std::vector<std::uint8_t> picture = camera_->LastPicture();
  ASSERT_FALSE(picture.empty());

  const auto info = ObjectInfo(handle);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->storageId, ptp::kCardStorageId);
  EXPECT_EQ(info->format, ptp::kFormatExifJpeg);
  EXPECT_EQ(info->compressedSize, picture.size());
  EXPECT_EQ(info->imageWidth, 2048u / 8);  // the image size it starts with, 2048x1536
  EXPECT_EQ(info->imageHeight, 1536u / 8);
  EXPECT_EQ(info->fileName, u"DSCN0001.JPG");
  const auto decoded = DecodeJpeg(picture);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, info->imageWidth);
  EXPECT_EQ(decoded->height, info->imageHeight);

  // In parts of an odd size, each answered with the count it sent, up to an empty part at the end.
  constexpr std::uint32_t kPart = 4099;
  std::vector<std::uint8_t> read, part;
  std::uint32_t transactions = 2;  // the capture and GetObjectInfo
  for (;; ++transactions) {
    const auto offset = static_cast<std::uint32_t>(read.size());
    const ptp::Result result = RunIn(op::GetPartialObject, {handle, offset, kPart}, part);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.params, std::vector<std::uint32_t>{static_cast<std::uint32_t>(part.size())});
    if (part.empty()) break;
    read.insert(read.end(), part.begin(), part.end());
  }
  EXPECT_EQ(read, picture);

  EXPECT_EQ(Run(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{1});
  EXPECT_EQ(Run(op::DeleteObject, {handle}).code, rc::OK);
  EXPECT_EQ(Run(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{0});
  EXPECT_FALSE(ObjectInfo(handle));

  // The image size property chooses the next picture's size; the card and JPEG named outright do too.
  ASSERT_TRUE(SetString(prop::StdImageSize, u"640x480").ok());
  ASSERT_EQ(Run(op::InitiateCapture, {ptp::kCardStorageId, ptp::kFormatExifJpeg}).code, rc::OK);
  const auto next = ObjectInfo(PictureEvents(transactions + 7));  // the parts, then 6 transactions more
  ASSERT_TRUE(next);
  EXPECT_EQ(next->imageWidth, 640u / 8);
  EXPECT_EQ(next->fileName, u"DSCN0002.JPG");

  // The card of the real camera's dump, with no description or label, holds the second picture only.
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(RunIn(op::GetStorageInfo, {ptp::kCardStorageId}, data).ok());
  ptp::ByteReader storage(data);
  std::uint16_t type = 0, filesystem = 0, access = 0;
  std::uint64_t capacity = 0, free = 0;
  std::uint32_t images = 0;
  std::optional<std::u16string> description, label;
  storage.U16(type), storage.U16(filesystem), storage.U16(access), storage.U64(capacity), storage.U64(free);
  storage.U32(images), storage.String(description), storage.String(label);
  ASSERT_TRUE(storage.ok());
  EXPECT_EQ(capacity, 252837888u);
  EXPECT_EQ(capacity - free, camera_->LastPicture().size());
  EXPECT_EQ(description.value_or(u""), u"");
  EXPECT_EQ(label.value_or(u""), u"");
}

TEST_F(StandardCamera, RefusesWhatItDoesNotHave) {
  struct Case {
    const char* what;
    std::uint16_t operation;
    std::uint16_t answer;
    std::vector<std::uint32_t> params;
  };
  // clang-format off
  const Case cases[] = {
      {"another store",                  op::InitiateCapture, rc::InvalidStorageId, {0x00020001, 0}},
      {"a format that is no picture",    op::InitiateCapture, rc::InvalidObjectFormatCode, {0, 0x3001}},
      {"an image format it cannot take", op::InitiateCapture, rc::InvalidObjectFormatCode, {0, 0x380D}},
      {"no format code at all",          op::InitiateCapture, rc::InvalidObjectFormatCode, {0, 0x13801}},
      // No release control, view finder or check-event queue: operations it does not list.
      {"PowerShot release",              op::CanonRelease, rc::OperationNotSupported, {}},
      {"PowerShot release control",      op::CanonInitiateReleaseControl, rc::OperationNotSupported, {}},
      {"PowerShot check event",          op::CanonCheckEvent, rc::OperationNotSupported, {}},
      {"PowerShot view finder",          op::CanonGetViewFinderImage, rc::OperationNotSupported, {}},
      // Listed, but Nikon's own: not Canon's keep-device-on of the same code.
      {"its vendor's operation",         op::CanonKeepDeviceOn, rc::OperationNotSupported, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.operation, c.params).code, c.answer);
  }
  EXPECT_TRUE(camera_->LastPicture().empty());
  EXPECT_FALSE(NextEvent(50ms));
}

TEST_F(StandardCamera, AFullCardAndACaptureUnderWayAreRefused) {
  // A card the first picture fills.
  CameraSpec spec = SmallStandardCamera();
  spec.cardCapacity = 1000;
  OpenCamera(spec);
  ASSERT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::OK);
  PictureEvents(1);
  EXPECT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::StoreFull);

  // A camera that is busy while it takes a picture.
  spec = SmallStandardCamera();
  spec.busyWhileCapturing = true;
  spec.releaseDelay = 300ms;
  OpenCamera(spec);
  ASSERT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::OK);
  EXPECT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::DeviceBusy);
  PictureEvents(1);
  EXPECT_EQ(Run(op::InitiateCapture, {0, 0}).code, rc::OK);
  PictureEvents(3);
}

TEST_F(StandardCamera, PropertiesAreWrittenWithTheStandardsAnswers) {
  struct Case {
    const char* what;
    std::uint16_t code;
    std::uint16_t answer;
    std::vector<std::uint8_t> value;
  };
  const auto string = [](std::u16string_view text) { return ptp::MakeStringValue(std::u16string(text)).bytes; };
  const auto number = [](DataType type, std::int64_t value) { return ptp::MakeValue(type, value).bytes; };
  // clang-format off
  const Case cases[] = {
      {"a listed image size",        prop::StdImageSize, rc::OK, string(u"1024x768")},
      {"an image size it lacks",     prop::StdImageSize, rc::InvalidDevicePropValue, string(u"1024x769")},
      {"a listed compression",       prop::StdCompressionSetting, rc::OK, number(DataType::UInt8, 25)},
      {"a compression it lacks",     prop::StdCompressionSetting, rc::InvalidDevicePropValue, number(DataType::UInt8, 13)},
      {"two bytes for a UINT8",      prop::StdCompressionSetting, rc::InvalidDevicePropFormat, number(DataType::UInt16, 12)},
      {"a read-only property",       prop::StdBatteryLevel, rc::AccessDenied, number(DataType::UInt8, 100)},
      {"a focal length it has",      prop::StdFocalLength, rc::OK, number(DataType::UInt32, 10500)},
      {"a date",                     prop::StdDateTime, rc::OK, string(u"20240229T235959")},
      {"a date with tenths and zone", prop::StdDateTime, rc::OK, string(u"20240301T000000.5+0100")},
      {"a date in UTC",              prop::StdDateTime, rc::OK, string(u"20240301T000000Z")},
      {"month 13",                   prop::StdDateTime, rc::InvalidDevicePropValue, string(u"20241301T000000")},
      {"hour 24",                    prop::StdDateTime, rc::InvalidDevicePropValue, string(u"20240101T240000")},
      {"a date without its time",    prop::StdDateTime, rc::InvalidDevicePropValue, string(u"20240101")},
      {"another syntax",             prop::StdDateTime, rc::InvalidDevicePropValue, string(u"2024-01-01 12:00:00")},
      {"a zone cut short",           prop::StdDateTime, rc::InvalidDevicePropValue, string(u"20240101T120000+01")},
      {"listed, never answered",     0xD001, rc::DevicePropNotSupported, number(DataType::UInt8, 1)},
      {"not listed",                 prop::StdWhiteBalance, rc::DevicePropNotSupported, number(DataType::UInt16, 2)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t params[] = {c.code};
    std::vector<std::uint8_t> before, after;
    RunIn(op::GetDevicePropValue, {c.code}, before);
    EXPECT_EQ(session_->RunOut(op::SetDevicePropValue, params, c.value).code, c.answer);
    RunIn(op::GetDevicePropValue, {c.code}, after);
    EXPECT_EQ(after, c.answer == rc::OK ? c.value : before);  // a refused value leaves the property as it was
  }
}

}  // namespace
}  // namespace vcam::test
