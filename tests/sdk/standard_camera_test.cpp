// A camera of standard PTP capture through the SDK (the Nikon Coolpix 3700's model): remote control needs
// no mode, the release is InitiateCapture, the picture comes announced by ObjectAdded, whole, and leaves
// the card; what such a camera lacks (live view, AE/AF, the changed-settings list) answers "not supported".

#include "ptp/codes.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

struct Picture {
  std::vector<std::uint8_t> bytes;
  static prResponse Callback(prHandle, prObjectHandle, prContext context, prProgress* progress) {
    auto& self = *static_cast<Picture*>(context);
    if (progress->message == prPROGRESS_DATA) {
      if (self.bytes.size() < progress->offset + progress->length) self.bytes.resize(progress->offset + progress->length);
      std::copy_n(progress->data, progress->length, self.bytes.begin() + progress->offset);
    }
    return 0;
  }
};

class StandardCameraTest : public SdkTest {
 protected:
  void Connect(vcam::CameraSpec spec = vcam::StandardPtpSpec()) {
    spec.releaseDelay = std::chrono::milliseconds(5);
    camera_ = testcams::Attach(spec);
    handle_ = SdkTest::Connect(*camera_);
    ASSERT_NE(handle_, 0u);
    ASSERT_EQ(PR_SetEventCallBack(handle_, &events_, EventRecorder::Callback), prOK);
    ASSERT_EQ(PR_InitiateReleaseControl(handle_), prOK);
  }
  // Releases, waits for the announcement and fetches the picture.
  std::vector<std::uint8_t> Shoot() {
    const int before = events_.Count(prEVENT_FULL_VIEW_RELEASED);
    EXPECT_EQ(PR_RC_Release(handle_), prOK);
    std::vector<std::uint8_t> record;  // the announcement of this picture, the latest
    events_.WaitUntil([&](const std::vector<std::vector<std::uint8_t>>& records) {
      int seen = 0;
      for (const auto& r : records) {
        if (U16At(r.data() + 6) == prEVENT_FULL_VIEW_RELEASED && ++seen > before) record = r;
      }
      return !record.empty();
    });
    if (record.empty()) return {};
    Picture picture;
    EXPECT_EQ(PR_RC_GetReleasedData(handle_, U32At(&record[12]), prEVENT_FULL_VIEW_RELEASED, 0x40000, &picture,
                                    Picture::Callback),
              prOK);
    return picture.bytes;
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  prHandle handle_ = 0;
  EventRecorder events_;
};

TEST_F(StandardCameraTest, APictureIsTakenWithInitiateCaptureArrivesWholeAndLeavesTheCard) {
  Connect();
  const auto picture = Shoot();
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture, camera_->LastPicture());
  EXPECT_EQ(camera_->OperationCount(ptp::op::InitiateCapture), 1);
  EXPECT_EQ(camera_->OperationCount(ptp::op::CanonRelease), 0);
  EXPECT_EQ(camera_->OperationCount(ptp::op::DeleteObject), 1);  // LUM keeps pictures on the computer only
  EXPECT_EQ(events_.Count(prEVENT_FULL_VIEW_RELEASED), 1);
  // The next picture is a new one.
  const auto second = Shoot();
  EXPECT_EQ(second, camera_->LastPicture());
  EXPECT_EQ(events_.Count(prEVENT_FULL_VIEW_RELEASED), 2);
}

// The real camera sends no CaptureComplete after InitiateCapture: the picture is announced all the same.
TEST_F(StandardCameraTest, ACameraThatSendsNoCaptureCompleteStillDeliversItsPicture) {
  vcam::CameraSpec spec = vcam::StandardPtpSpec();
  spec.captureCompleteEvent = false;
  Connect(spec);
  const auto picture = Shoot();
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture, camera_->LastPicture());
}

TEST_F(StandardCameraTest, WhatTheCameraLacksAnswersNotSupportedAndItsSettingsAreRead) {
  Connect();
  EXPECT_EQ(PR_RC_StartViewFinder(handle_, nullptr, [](prHandle, prContext, std::uint32_t, void*) { return prResponse{0}; }),
            prERR_NOT_SUPPORTED);
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle_, prAF), prERR_NOT_SUPPORTED);
  std::uint32_t size = 0;
  EXPECT_EQ(PR_RC_GetChangedReleaseParamesList(handle_, &size, nullptr), prERR_NOT_SUPPORTED);
  std::vector<std::uint8_t> description;
  EXPECT_EQ(FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDevicePropDesc(handle_, ptp::prop::StdFocalLength, s, b); },
                       description),
            prOK);
  EXPECT_FALSE(description.empty());
  // A property it does not list (a PowerShot's white balance code) is not asked about: on another maker's
  // camera that code would be a vendor property of another meaning.
  const int descriptions = camera_->OperationCount(ptp::op::GetDevicePropDesc);
  std::vector<std::uint8_t> value;
  EXPECT_EQ(FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDevicePropDesc(handle_, 0xD01C, s, b); },
                       description),
            prResponse{ptp::rc::DevicePropNotSupported});
  EXPECT_EQ(FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDevicePropValue(handle_, 0xD01C, s, b); }, value),
            prResponse{ptp::rc::DevicePropNotSupported});
  EXPECT_EQ(camera_->OperationCount(ptp::op::GetDevicePropDesc), descriptions);
  // None of the PowerShot's operations reached the camera.
  for (const std::uint16_t code : {ptp::op::CanonInitiateReleaseControl, ptp::op::CanonCheckEvent,
                                   ptp::op::CanonViewFinderOn, ptp::op::CanonDoAeAfAwb}) {
    EXPECT_EQ(camera_->OperationCount(code), 0) << std::hex << code;
  }
  EXPECT_EQ(PR_TerminateReleaseControl(handle_), prOK);
  EXPECT_EQ(PR_DestroyCameraObject(handle_), prOK);
}

}  // namespace
}  // namespace sdktest
