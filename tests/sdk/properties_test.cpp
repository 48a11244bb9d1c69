// Property descriptions, values and the changed release parameters, through the size-query protocol.

#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

// Checks property descriptions, values and the list of changed properties on a connected virtual
// camera. Two helpers make the SDK calls and parse the returned bytes, so the tests compare
// decoded fields. Both go through the fixture's handle_, so a test that swaps the camera must
// replace camera_ and handle_ together.
class PropertiesTest : public ConnectedCameraTest {
 protected:
  std::optional<ptp::DevicePropDesc> Describe(std::uint16_t code, prResponse* result = nullptr) {
    std::vector<std::uint8_t> dataset;
    const auto r =
        FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDevicePropDesc(handle_, code, s, b); }, dataset);
    if (result != nullptr) *result = r;
    // Empty both when the call fails and when the bytes do not parse; the result pointer tells the
    // two apart.
    return r == prOK ? ptp::ParseDevicePropDesc(dataset) : std::nullopt;
  }

  std::vector<std::uint16_t> Changed() {
    std::vector<std::uint8_t> buffer(4096);
    // Goes in as the buffer's capacity and comes back as the number of bytes written, to which the
    // buffer is then cut before parsing.
    std::uint32_t size = 4096;
    EXPECT_EQ(PR_RC_GetChangedReleaseParamesList(handle_, &size, buffer.data()), prOK);
    buffer.resize(size);
    return ptp::ParseCodeList(buffer).value_or(std::vector<std::uint16_t>{});
  }
};

TEST_F(PropertiesTest, DescribesEnumerationsAndRanges) {
  const auto whiteBalance = Describe(ptp::prop::WhiteBalance);
  ASSERT_TRUE(whiteBalance);
  EXPECT_EQ(whiteBalance->dataType, ptp::DataType::UInt8);
  EXPECT_EQ(whiteBalance->form, ptp::PropForm::Enumeration);
  EXPECT_FALSE(whiteBalance->enumeration.empty());

  const auto zoom = Describe(ptp::prop::ZoomPosition);
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->form, ptp::PropForm::Range);
  // Compared with the camera's own specification, so the test holds for whichever model is
  // attached.
  EXPECT_EQ(ptp::ValueAsInteger(zoom->dataType, zoom->rangeMax), camera_->Spec().zoomMax);
}

TEST_F(PropertiesTest, ReadsAndWritesValues) {
  const std::uint16_t zoom = 5;
  EXPECT_EQ(PR_SetDevicePropValue(handle_, ptp::prop::ZoomPosition, 2, &zoom), prOK);
  EXPECT_EQ(camera_->PropertyValue(ptp::prop::ZoomPosition), 5);

  std::uint16_t read = 0;
  std::uint32_t size = 2;
  EXPECT_EQ(PR_GetDevicePropValue(handle_, ptp::prop::ZoomPosition, &size, &read), prOK);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(read, 5);

  std::uint8_t tooSmall = 0;
  // The value takes two bytes: with room for one the call fails and reports 2 as the size needed.
  size = 1;
  EXPECT_EQ(PR_GetDevicePropValue(handle_, ptp::prop::ZoomPosition, &size, &tooSmall), prERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 2u);
}

TEST_F(PropertiesTest, CameraRefusalsComeBackAsTheirCodes) {
  const std::uint8_t outsideList = 0x77;
  EXPECT_EQ(PR_SetDevicePropValue(handle_, ptp::prop::WhiteBalance, 1, &outsideList), ptp::rc::InvalidDevicePropValue);
  // A length of 0 gets the SDK's own error, whereas the unlisted value above gets the camera's
  // code.
  EXPECT_EQ(PR_SetDevicePropValue(handle_, ptp::prop::WhiteBalance, 0, &outsideList), prERR_INVALID_PARAMETER);

  camera_->RefuseProperty(ptp::prop::FlashComp);
  prResponse result = prOK;
  EXPECT_FALSE(Describe(ptp::prop::FlashComp, &result));
  EXPECT_EQ(result, ptp::rc::DevicePropNotSupported);
}

TEST_F(PropertiesTest, ExposureModeChangesAreListedOnce) {
  // The G9 lists the changed release parameters (0x9020); the default SX100 IS does not.
  camera_ = AttachSmall(vcam::ModelSpecs()[1]);
  // handle_ still belongs to the previous camera, although camera_ already points to the new one.
  ASSERT_EQ(PR_DestroyCameraObject(handle_), prOK);
  handle_ = Connect(*camera_);
  ASSERT_NE(handle_, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle_), prOK);
  Changed();  // start from an empty list
  const std::uint8_t manual = 4;
  ASSERT_EQ(PR_SetDevicePropValue(handle_, ptp::prop::ExposureMode, 1, &manual), prOK);
  const auto changed = Changed();
  // One write lists three properties: the mode itself, and Av and Tv, which change with it.
  for (const std::uint16_t code : {ptp::prop::ExposureMode, ptp::prop::Av, ptp::prop::Tv}) {
    EXPECT_NE(std::find(changed.begin(), changed.end(), code), changed.end()) << std::hex << code;
  }
  // Reading the list empties it, so each change is reported once.
  EXPECT_TRUE(Changed().empty());
  const auto av = Describe(ptp::prop::Av);
  ASSERT_TRUE(av);
  EXPECT_FALSE(av->enumeration.empty());  // settable in manual mode
}

}  // namespace
}  // namespace sdktest
