// Which personality drives a camera, from what its DeviceInfo says, and the time-outs each gives the
// operations of its kind of camera. A personality chosen wrongly drives a camera with operations it does not
// know: nothing works.

#include <gtest/gtest.h>

#include <string>

#include "core/personality.h"
#include "ptp/codes.h"

namespace sdktest {
namespace {

namespace op = ptp::op;

// Builds a DeviceInfo from just the three fields these tests vary; everything else keeps its
// default. A row that leaves out the vendor extension gets 0, so only its operations and
// manufacturer can decide the choice.
ptp::DeviceInfo Info(std::vector<std::uint16_t> operations, std::u16string manufacturer,
                     std::uint32_t vendorExtension = 0) {
  ptp::DeviceInfo info;
  info.operations = std::move(operations);
  info.manufacturer = std::move(manufacturer);
  info.vendorExtensionId = vendorExtension;
  return info;
}

// The rows pin an order of precedence. CanonInitiateReleaseControl together with CanonRelease
// gives the PowerShot personality whoever the maker is; one of the pair alone does not, so the
// Nikon row stays standard. Without the pair, a Canon manufacturer or vendor extension 0xB still
// gives PowerShot, even with InitiateCapture listed.
TEST(PersonalityTest, TheDeviceInfoChoosesHowTheCameraIsDriven) {
  const std::string powershot = "PowerShot release control";
  const std::string standard = "standard PTP";
  const struct {
    const char* what;
    // Empty means the camera gave no DeviceInfo at all, which must still yield a personality and
    // not a null result, since the loop calls Name() on it directly.
    std::optional<ptp::DeviceInfo> info;
    // Compared with Name() as exact text, so rewording a personality's name breaks these rows
    // though the choice is unchanged.
    std::string chosen;
  } cases[] = {
      {"a PowerShot of the release-control family",
       Info({op::GetDeviceInfo, op::CanonInitiateReleaseControl, op::CanonRelease}, u"Canon Inc.", 6), powershot},
      {"release control and InitiateCapture both: release control has the live image",
       Info({op::InitiateCapture, op::CanonInitiateReleaseControl, op::CanonRelease}, u"Canon Inc.", 6), powershot},
      {"a camera of another maker with release control's codes",
       Info({op::InitiateCapture, op::CanonInitiateReleaseControl, op::CanonRelease}, u"Other"), powershot},
      {"a standard camera", Info({op::GetDeviceInfo, op::InitiateCapture}, u"Eastman Kodak Company", 1), standard},
      {"only half of release control", Info({op::InitiateCapture, op::CanonInitiateReleaseControl}, u"Nikon"),
       standard},
      {"a later PowerShot, without release control", Info({op::InitiateCapture}, u"Canon Inc.", 6), powershot},
      {"a Canon by its vendor extension", Info({op::InitiateCapture}, u"", 0xB), powershot},
      {"a camera with neither", Info({op::GetDeviceInfo}, u"Other"), standard},
      {"no DeviceInfo", std::nullopt, powershot},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sdkcore::ChoosePersonality(c.info)->Name(), c.chosen) << c.what;
  }
}

// The same operation can wait differently under each personality: CanonRelease is Wait::Capture
// for the PowerShot one but Wait::Command for the standard one, which treats it as unknown.
TEST(PersonalityTest, EachKindOfCameraWaitsAsLongAsItsOperationsTake) {
  const auto powershot = sdkcore::ChoosePersonality(Info({op::CanonInitiateReleaseControl, op::CanonRelease}, u"Canon"));
  // No release-control pair, another maker and extension 0: nothing here points to PowerShot.
  const auto standard = sdkcore::ChoosePersonality(Info({op::InitiateCapture}, u"Other"));
  using ptp::Wait;
  const struct {
    // Borrowed, not owned: powershot and standard are declared before the table so that they
    // outlive its rows.
    const sdkcore::Personality& personality;
    std::uint16_t operation;
    Wait wait;
  } cases[] = {
      {*powershot, op::CanonRelease, Wait::Capture},
      {*powershot, op::CanonInitiateReleaseControl, Wait::Command},  // the lens comes out
      {*powershot, op::CanonViewFinderOff, Wait::Command},           // the camera may refocus
      {*powershot, op::CanonDoAeAfAwb, Wait::Command},
      {*powershot, op::CanonGetPartialObjectEx, Wait::Command},
      {*powershot, op::CanonCheckEvent, Wait::Quick},
      {*powershot, op::CanonGetViewFinderImage, Wait::Quick},
      {*powershot, op::CanonTerminateReleaseControl, Wait::Quick},
      {*powershot, op::SetDevicePropValue, Wait::Quick},
      {*powershot, op::OpenSession, Wait::Start},
      {*standard, op::InitiateCapture, Wait::Capture},
      {*standard, op::GetPartialObject, Wait::Command},
      {*standard, op::GetDevicePropValue, Wait::Quick},
      {*standard, op::CanonRelease, Wait::Command},  // not its own: a vendor's operation it does not know
  };
  for (const auto& c : cases) {
    // A failure prints the operation in hex, the form in which operation codes are usually
    // written.
    EXPECT_EQ(c.personality.WaitOf(c.operation), c.wait) << c.personality.Name() << " " << std::hex << c.operation;
  }
}

}  // namespace
}  // namespace sdktest
