// The camera state blob: its layout and buffer rules, walking blobs cut short, and saving and loading the
// bound values of a virtual camera.

#include <gtest/gtest.h>

#include "properties/definitions_file.h"
#include "properties/state_blob.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

namespace prop = ptp::prop;

// A 2-byte, a 1-byte and a 4-byte value: 8 + 7 + 10 bytes.
const std::vector<std::uint8_t> kIso = {0x48, 0x00};
const std::vector<std::uint8_t> kWhiteBalance = {0x01};
const std::vector<std::uint8_t> kBattery = {0x01, 0x02, 0x03, 0x04};
// Stays below the three vectors it is built from, since objects at namespace scope in one file are
// initialised from top to bottom.
const std::vector<BlobEntry> kEntries = {{0xD01C, kIso}, {0xD013, kWhiteBalance}, {0xD003, kBattery}};
// Each entry is a two-byte code, a four-byte size and then the value, with the low byte first:
// 0xD01C with two bytes of data gives 1C D0, 02 00 00 00, 48 00. The entries end at offsets 8, 15
// and 25, and the tests below count on these numbers.
const std::vector<std::uint8_t> kBlob = {0x1C, 0xD0, 2, 0, 0, 0, 0x48, 0x00,  //
                                         0x13, 0xD0, 1, 0, 0, 0, 0x01,        //
                                         0x03, 0xD0, 4, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};

// The size argument goes both ways: capacity in, needed length out when the buffer is null or too
// small. True means an exact fit. A buffer of 30 bytes still receives the whole blob of 25, but
// the result is false and the size stays 30.
TEST(StateBlobTest, WritesTheEntriesWhenTheBufferHoldsThem) {
  struct Case {
    const char* what;
    bool buffer;
    std::uint32_t capacity;
    bool result;
    std::uint32_t size;
    std::size_t written;
  };
  const Case cases[] = {{"asking for the length", false, 0, false, 25, 0},
                        {"one byte short", true, 24, false, 25, 0},
                        {"exactly", true, 25, true, 25, 25},
                        {"larger", true, 30, false, 30, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 0xAA does not occur in kBlob, so the number of bytes still holding it shows how many were
    // left alone, including those past the end of the blob.
    std::vector<std::uint8_t> buffer(30, 0xAA);
    std::uint32_t size = c.capacity;
    EXPECT_EQ(WriteStateBlob(kEntries, c.buffer ? buffer.data() : nullptr, size), c.result);
    EXPECT_EQ(size, c.size);
    EXPECT_TRUE(std::equal(kBlob.begin(), kBlob.begin() + static_cast<std::ptrdiff_t>(c.written), buffer.begin()));
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), static_cast<std::ptrdiff_t>(30 - c.written));
  }
  // With no entries the needed length is 0, which replaces the 7. A null buffer still gives false;
  // the call below passes a real address with size 0, and that is an exact fit.
  std::uint32_t size = 7;
  EXPECT_FALSE(WriteStateBlob({}, nullptr, size));
  EXPECT_EQ(size, 0u);
  std::uint8_t any = 0;
  size = 0;
  EXPECT_TRUE(WriteStateBlob({}, &any, size));
}

TEST(StateBlobTest, WalksWholeEntriesOnly) {
  for (std::size_t length = 0; length <= kBlob.size(); ++length) {
    SCOPED_TRACE(length);
    StateBlobReader reader(std::span(kBlob.data(), length));
    std::vector<std::uint16_t> codes;
    BlobEntry entry;
    while (reader.Next(entry)) codes.push_back(entry.code);
    // A cut entry is not handed out, and the ones before it are: a blob cut at 14 bytes gives one
    // code, since the second entry needs 15.
    const std::size_t whole = length >= 25 ? 3 : length >= 15 ? 2 : length >= 8 ? 1 : 0;
    EXPECT_EQ(codes.size(), whole);
    // Complete() is true only when the walk stopped at the end of an entry. The empty blob counts
    // as complete, so Next() returning false does not by itself mean damage.
    EXPECT_EQ(reader.Complete(), length == 0 || length == 8 || length == 15 || length == 25);
  }
  // Adding the 6 header bytes to 0xFFFFFFFF in 32 bits would wrap round to 5 and seem to fit in
  // these 7 bytes, so the size has to be compared without such a sum.
  const std::vector<std::uint8_t> huge = {0x1C, 0xD0, 0xFF, 0xFF, 0xFF, 0xFF, 0x48};  // size past any buffer
  StateBlobReader reader(huge);
  BlobEntry entry;
  EXPECT_FALSE(reader.Next(entry));
  EXPECT_FALSE(reader.Complete());
}

class StateTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The position in a list is the index in the combo box: ISO 0x48 is selection 1 and 0x50 is
    // selection 2. The selections in the tests below rely on this order.
    SetDefinitions({{prop::Iso, NamedList(kUInt16, {{0, L"Авто"}, {0x48, L"100"}, {0x50, L"200"}})},
                    {prop::WhiteBalance, NamedList(kUInt8, {{0, L"Авто"}, {1, L"Дневной свет"}, {2, L"Облачно"}})}});
    // The order of binding is the order of the entries in a saved blob, here ISO and then white
    // balance.
    ASSERT_TRUE(manager_.BindToComboBox(prop::Iso, iso_.handle));
    ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, whiteBalance_.handle));
  }

  // Asks for the length with a null buffer, which returns false, then saves into a buffer of
  // exactly that size. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  std::vector<std::uint8_t> Save(PropertyManager& manager) {
    std::uint32_t size = 0;
    EXPECT_FALSE(manager.SaveState(nullptr, size));
    std::vector<std::uint8_t> blob(size);
    EXPECT_TRUE(manager.SaveState(blob.data(), size));
    return blob;
  }

  Combo iso_, whiteBalance_;
};

TEST_F(StateTest, LoadsASavedStateIntoAnotherBindingOrder) {
  ASSERT_TRUE(SetOnCamera(prop::Iso, {0x50, 0}));
  ASSERT_TRUE(SetOnCamera(prop::WhiteBalance, {2}));
  // Index 2 is 0x50, the value just set on the camera, so the control and the camera agree when
  // CorrectProperty() runs. The white balance below goes the same way.
  platform::SendMessage(iso_.handle, platform::CB_SETCURSEL, 2, 0);
  ASSERT_TRUE(manager_.CorrectProperty(iso_.handle));
  platform::SendMessage(whiteBalance_.handle, platform::CB_SETCURSEL, 2, 0);
  ASSERT_TRUE(manager_.CorrectProperty(whiteBalance_.handle));
  const auto blob = Save(manager_);
  EXPECT_EQ(blob, (std::vector<std::uint8_t>{0x1C, 0xD0, 2, 0, 0, 0, 0x50, 0, 0x13, 0xD0, 1, 0, 0, 0, 2}));

  // Puts the camera back to 0 before the second manager binds, so the values found after the load
  // can have come only from the blob.
  ASSERT_TRUE(SetOnCamera(prop::Iso, {0, 0}));
  ASSERT_TRUE(SetOnCamera(prop::WhiteBalance, {0}));
  PropertyManager other(lastError_);
  other.SetCameraHandle(&handle_);
  Combo whiteBalance, iso;
  // Bound in the reverse order of the first manager: the load has to find each property by its
  // code, not by its place in the blob.
  ASSERT_TRUE(other.BindToComboBox(prop::WhiteBalance, whiteBalance.handle));
  ASSERT_TRUE(other.BindToComboBox(prop::Iso, iso.handle));
  EXPECT_EQ(iso->Selection(), 0);

  EXPECT_TRUE(other.LoadState(blob.data(), static_cast<std::uint32_t>(blob.size())));
  EXPECT_EQ(camera_->PropertyValue(prop::Iso), 0x50);
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 2);
  EXPECT_EQ(iso->Selection(), 2);
  EXPECT_EQ(whiteBalance->Selection(), 2);
  EXPECT_EQ(Save(other), (std::vector<std::uint8_t>{0x13, 0xD0, 1, 0, 0, 0, 2, 0x1C, 0xD0, 2, 0, 0, 0, 0x50, 0}));
  EXPECT_TRUE(other.LoadState(nullptr, 0));  // an empty blob changes nothing
  EXPECT_EQ(camera_->PropertyValue(prop::Iso), 0x50);
}

TEST_F(StateTest, UntrustedEntriesEndCleanly) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> blob;
    // False means the blob was cut short, not that nothing was loaded: in the cut rows the white
    // balance entry before the cut still reaches the camera.
    bool result;
    std::int64_t iso;
    std::int64_t whiteBalance;
  };
  const Case cases[] = {
      {"an unbound code is skipped", {0x10, 0xD0, 3, 0, 0, 0, 1, 2, 3, 0x13, 0xD0, 1, 0, 0, 0, 1}, true, 0, 1},
      {"a shorter stored value changes the first bytes", {0x1C, 0xD0, 1, 0, 0, 0, 0x48}, true, 0x48, 0},
      {"a longer stored value gives the bound size", {0x13, 0xD0, 3, 0, 0, 0, 2, 9, 9}, true, 0, 2},
      {"the last entry cut short", {0x13, 0xD0, 1, 0, 0, 0, 1, 0x1C, 0xD0, 2, 0, 0, 0, 0x48}, false, 0, 1},
      {"a header cut short", {0x13, 0xD0, 1, 0, 0, 0, 2, 0x1C, 0xD0}, false, 0, 2},
      {"the last entry wins", {0x13, 0xD0, 1, 0, 0, 0, 1, 0x13, 0xD0, 1, 0, 0, 0, 2}, true, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetOnCamera(prop::Iso, {0, 0}));
    ASSERT_TRUE(SetOnCamera(prop::WhiteBalance, {0}));
    // Clears both bytes of the bound ISO value. A shorter entry replaces only the first bytes, so
    // a high byte left by an earlier case would otherwise show up in the result.
    ASSERT_TRUE(manager_.LoadState(std::vector<std::uint8_t>{0x1C, 0xD0, 2, 0, 0, 0, 0, 0}.data(), 8));
    EXPECT_EQ(manager_.LoadState(c.blob.data(), static_cast<std::uint32_t>(c.blob.size())), c.result);
    EXPECT_EQ(camera_->PropertyValue(prop::Iso), c.iso);
    EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), c.whiteBalance);
  }
}

TEST_F(StateTest, AValueTheCameraRefusesDisablesItsControl) {
  const std::vector<std::uint8_t> blob = {0x13, 0xD0, 1, 0, 0, 0, 0x77, 0x1C, 0xD0, 2, 0, 0, 0, 0x48, 0};
  // The result tells only that the blob was whole. A refused value does not make it false and does
  // not stop the entries after it, so ISO is still set to 0x48.
  EXPECT_TRUE(manager_.LoadState(blob.data(), static_cast<std::uint32_t>(blob.size())));
  EXPECT_FALSE(whiteBalance_->Enabled());  // 0x77 is no white balance
  EXPECT_TRUE(iso_->Enabled());
  EXPECT_EQ(iso_->Selection(), 1);

  camera_->RefuseProperty(prop::Iso);  // the value cannot be read back either
  // Skips the 7 bytes of the white balance entry and passes the 8 bytes of the ISO entry alone.
  EXPECT_TRUE(manager_.LoadState(blob.data() + 7, 8));
  EXPECT_FALSE(iso_->Enabled());
}

// A profile saved in manual mode loaded into a camera in P. The page binds Av and Tv before the exposure
// mode, so the blob lists them first, and the camera refuses them until the mode is written (in P they are
// its own choice, read-only with an empty list). They are written again after it, and the sliders, filled
// while the camera was in P, are refilled from its manual-mode lists: enabled, at the stored values, and a
// move writes. Over the SX100 IS, which keeps no list of changed parameters, and the G9, which does.
class ProfileModeTest : public CameraTest, public testing::WithParamInterface<std::size_t> {
 protected:
  vcam::CameraSpec Model() const override { return vcam::ModelSpecs()[GetParam()]; }
};

TEST_P(ProfileModeTest, AvAndTvOfAProfileInManualModeAreWrittenAndTheirSlidersRefilled) {
  ReadDefinitions(ShippedDefinitionsFile());
  Slider av, tv;
  Combo mode;
  ASSERT_TRUE(manager_.BindToSlider(prop::Av, av.handle));
  ASSERT_TRUE(manager_.BindToSlider(prop::Tv, tv.handle));
  ASSERT_TRUE(manager_.BindToComboBox(prop::ExposureMode, mode.handle));
  ASSERT_EQ(camera_->PropertyValue(prop::ExposureMode), 1);
  ASSERT_FALSE(av->Enabled());
  ASSERT_FALSE(tv->Enabled());

  // f/5.6 (0x30), 1/125 (0x70), manual (4).
  const std::vector<std::uint8_t> manual = {0x1D, 0xD0, 2, 0, 0, 0, 0x30, 0,  //
                                            0x1E, 0xD0, 2, 0, 0, 0, 0x70, 0,  //
                                            0x0C, 0xD0, 1, 0, 0, 0, 4};
  EXPECT_TRUE(manager_.LoadState(manual.data(), static_cast<std::uint32_t>(manual.size())));
  EXPECT_EQ(camera_->PropertyValue(prop::ExposureMode), 4);
  EXPECT_EQ(camera_->PropertyValue(prop::Av), 0x30);
  EXPECT_EQ(camera_->PropertyValue(prop::Tv), 0x70);
  for (const Slider* slider : {&av, &tv}) {
    EXPECT_TRUE((*slider)->Enabled());
    EXPECT_GT((*slider)->Snapshot().rangeMax, 1);
  }
  ASSERT_LT(static_cast<std::size_t>(av->Position()), av->ValueNames().size());
  EXPECT_EQ(av->ValueNames()[static_cast<std::size_t>(av->Position())], u"f/5.6");
  ASSERT_LT(static_cast<std::size_t>(tv->Position()), tv->ValueNames().size());
  EXPECT_EQ(tv->ValueNames()[static_cast<std::size_t>(tv->Position())], u"1/125");
  platform::SendMessage(tv.handle, platform::TBM_SETPOS, 1, tv->Position() + 1);
  EXPECT_TRUE(manager_.CorrectProperty(tv.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::Tv), 0x78);  // 1/250, the next named time to the right

  // A profile saved in P takes the camera back, and the sliders offer nothing again.
  const std::vector<std::uint8_t> program = {0x0C, 0xD0, 1, 0, 0, 0, 1};
  EXPECT_TRUE(manager_.LoadState(program.data(), static_cast<std::uint32_t>(program.size())));
  EXPECT_TRUE(av->ValueNames().empty());
  EXPECT_TRUE(tv->ValueNames().empty());
}

INSTANTIATE_TEST_SUITE_P(SX100IsAndG9, ProfileModeTest, testing::Values(std::size_t{0}, std::size_t{1}));

}  // namespace
}  // namespace camera::proptest
