// The property manager against virtual cameras: binding combo boxes and sliders, applying a control and
// the refresh of what the camera changed, changes made by the camera, and the shipped definitions.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "catalog/properties.h"
#include "platform/message_loop.h"
#include "properties/definitions_file.h"
#include "properties/property_description.h"
#include "property_test_support.h"
#include "ptp/codes.h"
#include "ptp/datasets.h"

namespace camera::proptest {
namespace {

namespace prop = ptp::prop;
// The SX100 IS (sdk/virtual/models/sx100is.model): white balance 0 1 2 3 4 7 6 (current 0), AF light 1 0
// (current 1), zoom 0 to 28, no list of changed release parameters (0x9020).
using ManagerTest = CameraTest;
// The G9 lists the changed release parameters: the manager refreshes what a write changed with it.
class RefreshingManagerTest : public CameraTest {
 protected:
  vcam::CameraSpec Model() const override { return vcam::ModelSpecs()[1]; }
};

const auto kWhiteBalanceNames = [] {
  return NamedList(kUInt8, {{0, L"Авто"}, {1, L"Дневной свет"}, {2, L"Облачно"}, {7, L"Лампы дневного света H"}},
                   L"Баланс белого");
};

TEST_F(ManagerTest, BindsAListIntoAComboBoxAndWritesTheChoice) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  // The camera offers 0, 1, 2, 3, 4, 7, 6: the named ones remain, in the camera's order.
  EXPECT_EQ(ItemTexts(combo),
            (std::vector<std::u16string>{u"Авто", u"Дневной свет", u"Облачно", u"Лампы дневного света H"}));
  std::vector<LRESULT> data;
  for (const auto& item : combo->Items()) data.push_back(item.data);
  EXPECT_EQ(data, (std::vector<LRESULT>{0, 1, 2, 3}));
  EXPECT_EQ(combo->Selection(), 0);  // the camera's current value, 0
  EXPECT_TRUE(combo->Enabled());

  platform::SendMessage(combo.handle, platform::CB_SETCURSEL, 3, 0);
  EXPECT_TRUE(manager_.CorrectProperty(combo.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 7);
}

TEST_F(ManagerTest, BindingOutcomes) {
  struct Case {
    const char* what;
    std::uint16_t code;
    DefinitionMap definitions;
    bool refused;
    bool bound;
    std::vector<std::u16string> items;
    int selection;
    bool enabled;
  };
  // clang-format off
  const Case cases[] = {
      {"code missing from the definitions", prop::WhiteBalance, {{prop::Quality, NamedList(kUInt8, {})}}, false, false,
       {}, -1, true},
      {"current value not named", prop::WhiteBalance, {{prop::WhiteBalance, NamedList(kUInt8, {{1, L"Д"}, {2, L"О"}})}},
       false, true, {u"Д", u"О"}, -1, true},
      {"no value named", prop::WhiteBalance, {{prop::WhiteBalance, NamedList(kUInt8, {{5, L"нет"}})}}, false, true, {},
       -1, false},
      {"the file names a range: the values show their numbers", prop::AfLight, {{prop::AfLight, NamedRange(kUInt16)}},
       false, true, {u"1", u"0"}, 0, true},
      {"a range bound to a combo box", prop::ZoomPosition, {{prop::ZoomPosition, NamedRange(kUInt16)}}, false, true, {},
       -1, true},
      {"an array of UINT32 (the supported sizes)", prop::SupportedSizes,
       {{prop::SupportedSizes, NamedList(Code(DataType::UInt32), {{0, L"0"}})}}, false, false, {}, -1, true},
      {"the camera refuses the property", prop::WhiteBalance, {{prop::WhiteBalance, kWhiteBalanceNames()}}, true, false,
       {}, -1, true},  // last: the camera goes on refusing it
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetDefinitions(c.definitions);
    if (c.refused) camera_->RefuseProperty(c.code);
    CapturedLog log;
    Combo combo;
    EXPECT_EQ(manager_.BindToComboBox(c.code, combo.handle), c.bound);
    EXPECT_EQ(ItemTexts(combo), c.items);
    EXPECT_EQ(combo->Selection(), c.selection);
    EXPECT_EQ(combo->Enabled(), c.enabled);
    const bool missing = c.definitions.count(c.code) == 0;
    EXPECT_EQ(log.Text().find("!!!Error: Property not defined in properties map\t") != std::string::npos, missing);
    if (!c.bound) {
      EXPECT_FALSE(manager_.CorrectProperty(combo.handle));  // nothing was bound
    }
  }
}

TEST_F(ManagerTest, BindsRangesAndListsIntoSliders) {
  SetDefinitions({{prop::ZoomPosition, NamedRange(kUInt16, L"Зум")},
                  {prop::AfLight, NamedList(kUInt16, {{0, L"Выкл."}, {1, L"Вкл."}})},
                  {prop::Iso, NamedList(kUInt16, {{0x48, L"100"}, {0x50, L"200"}})}});
  Slider zoom, light, iso;
  ASSERT_TRUE(manager_.BindToSlider(prop::ZoomPosition, zoom.handle));
  ASSERT_TRUE(manager_.BindToSlider(prop::AfLight, light.handle));
  ASSERT_TRUE(manager_.BindToSlider(prop::Iso, iso.handle));
  EXPECT_EQ(zoom->Snapshot(), (platform::ReferenceTrackbar::State{0, 0, camera_->Spec().zoomMax, 1, 1}));
  EXPECT_EQ(light->Snapshot(), (platform::ReferenceTrackbar::State{0, 0, 1, 1, 1}));  // 1, first in its list
  // ISO is automatic (0), which is not named: the slider is told the count, one past the last position.
  EXPECT_EQ(iso->Log().back(), "0x405 1 2");
  // Each position's name: from the definitions, or the value told by its meaning for a range.
  EXPECT_EQ(light->ValueNames(), (std::vector<std::u16string>{u"Вкл.", u"Выкл."}));
  EXPECT_EQ(iso->ValueNames(), (std::vector<std::u16string>{u"100", u"200"}));
  const auto zoomNames = zoom->ValueNames();
  ASSERT_EQ(zoomNames.size(), camera_->Spec().zoomMax + 1u);
  EXPECT_EQ(zoomNames.front(), u"шаг зума 0");
  EXPECT_EQ(zoomNames.back(), u"шаг зума 28");

  platform::SendMessage(zoom.handle, platform::TBM_SETPOS, 1, 4);
  EXPECT_TRUE(manager_.CorrectProperty(zoom.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::ZoomPosition), 4);
  platform::SendMessage(iso.handle, platform::TBM_SETPOS, 1, 1);
  EXPECT_TRUE(manager_.CorrectProperty(iso.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::Iso), 0x50);
}

TEST_F(RefreshingManagerTest, ApplyingRefreshesWhatTheCameraChangedWithIt) {
  const auto shipped = ShippedDefinitionsFile();
  ReadDefinitions(shipped);
  Combo mode, av, tv, quality;
  ASSERT_TRUE(manager_.BindToComboBox(prop::ExposureMode, mode.handle));
  ASSERT_TRUE(manager_.BindToComboBox(prop::Av, av.handle));
  ASSERT_TRUE(manager_.BindToComboBox(prop::Tv, tv.handle));
  ASSERT_TRUE(manager_.BindToComboBox(prop::Quality, quality.handle));
  // In program mode the camera chooses aperture and shutter speed: nothing to offer.
  EXPECT_FALSE(av->Enabled());
  EXPECT_TRUE(ItemTexts(av).empty());
  quality->ClearLog();

  platform::SendMessage(mode.handle, platform::CB_SETCURSEL, 3, 0);  // "Ручной (M)"
  EXPECT_TRUE(manager_.CorrectProperty(mode.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::ExposureMode), 4);
  for (const Combo* combo : {&av, &tv}) {
    EXPECT_TRUE((*combo)->Enabled());
    EXPECT_FALSE(ItemTexts(*combo).empty());
    EXPECT_NE((*combo)->Selection(), -1);
  }
  ASSERT_FALSE(ItemTexts(av).empty());
  EXPECT_EQ(ItemTexts(av).front(), u"f/2.8");
  EXPECT_TRUE(quality->Log().empty());  // not changed, not refilled
}

TEST_F(ManagerTest, AFailedApplyStillRefreshesAndAnInvalidChoiceWritesNothing) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  struct Case {
    const char* what;
    WPARAM selection;
    std::uint16_t injected;  // response to the next write, 0 for none
    int writes;
  };
  const Case cases[] = {{"the camera refuses the write", 1, ptp::rc::InvalidDevicePropValue, 1},
                        {"no selection", static_cast<WPARAM>(-1), 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SendMessage(combo.handle, platform::CB_SETCURSEL, c.selection, 0);
    if (c.injected != 0) camera_->InjectResponse(ptp::op::SetDevicePropValue, c.injected);
    const int writes = camera_->OperationCount(ptp::op::SetDevicePropValue);
    const int reads = camera_->OperationCount(ptp::op::GetDevicePropDesc);
    EXPECT_FALSE(manager_.CorrectProperty(combo.handle));
    EXPECT_EQ(camera_->OperationCount(ptp::op::SetDevicePropValue) - writes, c.writes);
    // The SX100 IS keeps no list of changed parameters: the refresh reads the bound property again.
    EXPECT_EQ(camera_->OperationCount(ptp::op::CanonGetChangedReleaseParams), 0);
    EXPECT_GT(camera_->OperationCount(ptp::op::GetDevicePropDesc), reads);
    EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 0);
  }
  Combo unbound;
  EXPECT_FALSE(manager_.CorrectProperty(unbound.handle));
}

TEST_F(ManagerTest, AChangeMadeByTheCameraMovesTheBoundControls) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}, {prop::ZoomPosition, NamedRange(kUInt16)}});
  Combo combo;
  Slider zoom;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  ASSERT_TRUE(manager_.BindToSlider(prop::ZoomPosition, zoom.handle));
  ForwardPropertyEvents(manager_);

  // The events arrive on the SDK's event thread; the controls belong to this thread, which serves them.
  ASSERT_TRUE(camera_->ChangeProperty(prop::Metering, 1));  // bound to nothing
  ASSERT_TRUE(camera_->ChangeProperty(prop::WhiteBalance, 2));
  ASSERT_TRUE(camera_->ChangeProperty(prop::ZoomPosition, 7));
  EXPECT_TRUE(platform::PumpMessagesUntil([&] { return combo->Selection() == 2 && zoom->Position() == 7; }, kSafety));
  // The state the camera reported is what a profile saves.
  std::vector<std::uint8_t> blob(15);
  std::uint32_t size = 15;
  EXPECT_TRUE(manager_.SaveState(blob.data(), size));
  EXPECT_EQ(blob[6], 2);
  EXPECT_EQ(blob[13], 7);

  // The user applies while the camera keeps changing the other property.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(camera_->ChangeProperty(prop::ZoomPosition, i));
    platform::SendMessage(combo.handle, platform::CB_SETCURSEL, static_cast<WPARAM>(i % 3), 0);
    EXPECT_TRUE(manager_.CorrectProperty(combo.handle));
  }
  EXPECT_TRUE(platform::PumpMessagesUntil([&] { return zoom->Position() == 4; }, kSafety));
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 1);
}

TEST_F(ManagerTest, AReloadKeepsTheControlUsableWhenItCannotUseTheDefinitionOrTheCamera) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  const auto reloadOnEventThread = [&] {
    std::atomic<bool> done{false};
    std::thread events([&] {
      manager_.OnPropertyChanged(prop::WhiteBalance);
      done = true;
    });
    EXPECT_TRUE(platform::PumpMessagesUntil([&] { return done.load(); }, kSafety));
    events.join();
  };

  SetDefinitions({});  // the editor removed the definition: the camera's values are offered unnamed
  reloadOnEventThread();
  EXPECT_EQ(combo->Items().size(), 7u);
  EXPECT_EQ(combo->Selection(), 0);

  platform::EnableWindow(combo.handle, false);
  camera_->RefuseProperty(prop::WhiteBalance);  // the description fails: old contents, enabled
  reloadOnEventThread();
  EXPECT_EQ(combo->Items().size(), 7u);
  EXPECT_TRUE(combo->Enabled());
}

TEST_F(ManagerTest, AControlBoundTwiceIsFoundByItsFirstBindingAndSavedTwice) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  EXPECT_EQ(combo->Items().size(), 4u);  // refilled, not added to
  platform::SendMessage(combo.handle, platform::CB_SETCURSEL, 1, 0);
  EXPECT_TRUE(manager_.CorrectProperty(combo.handle));
  std::uint32_t size = 0;
  EXPECT_FALSE(manager_.SaveState(nullptr, size));
  std::vector<std::uint8_t> blob(size);
  ASSERT_TRUE(manager_.SaveState(blob.data(), size));
  // The first binding took the choice; the refresh after it (every binding, as the SX100 IS lists no
  // changes) read it into the second too.
  EXPECT_EQ(blob, (std::vector<std::uint8_t>{0x13, 0xD0, 1, 0, 0, 0, 1, 0x13, 0xD0, 1, 0, 0, 0, 1}));
}

// A camera block that stores a property more than once (written while a control was bound more than once)
// ends with the last value, written once.
TEST_F(ManagerTest, APropertyStoredThreeTimesIsWrittenOnceWithTheLastValue) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  const int writes = camera_->OperationCount(ptp::op::SetDevicePropValue);
  const std::uint8_t blob[] = {0x13, 0xD0, 1, 0, 0, 0, 1, 0x13, 0xD0, 1, 0, 0, 0, 1, 0x13, 0xD0, 1, 0, 0, 0, 2};
  EXPECT_TRUE(manager_.LoadState(blob, sizeof blob));
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 2);
  EXPECT_EQ(camera_->OperationCount(ptp::op::SetDevicePropValue), writes + 1);
}

TEST_F(ManagerTest, BindingAgainAfterAnEditRefillsTheBindingThatWritesTheValue) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  Combo unbound;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  // The editor renames one value and drops another.
  SetDefinitions({{prop::WhiteBalance, NamedList(kUInt8, {{0, L"Авто"}, {2, L"Тучи"}, {7, L"Лампы H"}})},
                  {prop::Iso, NamedList(kUInt16, {{0, L"Авто"}})}});
  EXPECT_TRUE(manager_.RebindToComboBox(prop::WhiteBalance, combo.handle));
  EXPECT_EQ(ItemTexts(combo), (std::vector<std::u16string>{u"Авто", u"Тучи", u"Лампы H"}));
  // The item shown is the value written: the old binding took the new list.
  platform::SendMessage(combo.handle, platform::CB_SETCURSEL, 2, 0);
  EXPECT_TRUE(manager_.CorrectProperty(combo.handle));
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 7);
  std::uint32_t size = 0;
  manager_.SaveState(nullptr, size);
  EXPECT_EQ(size, 7u);  // still one binding

  // A control not bound before is bound now; a definition the editor deleted leaves its control disabled.
  EXPECT_TRUE(manager_.RebindToComboBox(prop::Iso, unbound.handle));
  EXPECT_EQ(ItemTexts(unbound), (std::vector<std::u16string>{u"Авто"}));
  SetDefinitions({});
  EXPECT_FALSE(manager_.RebindToComboBox(prop::WhiteBalance, combo.handle));
  EXPECT_FALSE(combo->Enabled());
}

TEST_F(ManagerTest, WithoutAControlOnlyTheValuesOfferedAreWrittenAndBoundControlsFollow) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}, {prop::ZoomPosition, NamedRange(kUInt16, L"Зум")}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  std::shared_ptr<PropertyDefinition> named;
  const auto described = manager_.Describe(prop::WhiteBalance, &named);
  ASSERT_TRUE(described && named);
  EXPECT_EQ(named->m_name, L"Баланс белого");
  EXPECT_EQ(dynamic_cast<const PropertyDefinitionEnum&>(*described->definition).m_availProps.size(), 4u);
  EXPECT_FALSE(manager_.Describe(prop::Iso, nullptr));  // not in the definitions

  // 5 is no value of the camera's; 3 is one, but the definitions do not name it, so no control offers it.
  for (const std::int32_t refused : {5, 3, -1}) EXPECT_FALSE(manager_.SetValue(prop::WhiteBalance, refused)) << refused;
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 0);
  ASSERT_TRUE(manager_.SetValue(prop::WhiteBalance, 2));
  EXPECT_EQ(camera_->PropertyValue(prop::WhiteBalance), 2);
  EXPECT_EQ(combo->Selection(), 2);

  const auto zoom = manager_.Describe(prop::ZoomPosition, nullptr);
  ASSERT_TRUE(zoom);
  const std::int32_t top = dynamic_cast<const PropertyDefinitionRange&>(*zoom->definition).m_max.AsInteger();
  EXPECT_FALSE(manager_.SetValue(prop::ZoomPosition, top + 1));
  EXPECT_FALSE(manager_.SetValue(prop::ZoomPosition, -1));
  ASSERT_TRUE(manager_.SetValue(prop::ZoomPosition, top));
  EXPECT_EQ(camera_->PropertyValue(prop::ZoomPosition), top);
}

TEST_F(ManagerTest, NothingHappensWithoutACameraHandle) {
  SetDefinitions({{prop::WhiteBalance, kWhiteBalanceNames()}});
  Combo combo;
  ASSERT_TRUE(manager_.BindToComboBox(prop::WhiteBalance, combo.handle));
  const prHandle handle = handle_.exchange(0);
  combo->ClearLog();
  Combo other;
  EXPECT_FALSE(manager_.BindToComboBox(prop::WhiteBalance, other.handle));
  EXPECT_FALSE(manager_.CorrectProperty(combo.handle));
  const std::uint8_t blob[] = {0x13, 0xD0, 1, 0, 0, 0, 1};
  EXPECT_FALSE(manager_.LoadState(blob, sizeof blob));
  manager_.OnPropertyChanged(prop::WhiteBalance);
  EXPECT_TRUE(combo->Log().empty());
  EXPECT_TRUE(other->Log().empty());
  handle_.store(handle);
}

// The shipped definitions with a real camera's lists, in each exposure mode: a property the camera offers
// values for binds enabled with every offered value that props.xml names and the current one selected; one
// the camera lists without a choice (the aperture in P) binds disabled; one it does not list does not bind.
TEST_F(RefreshingManagerTest, ThePageBindsWithTheShippedDefinitionsInEveryExposureMode) {
  ReadDefinitions(ShippedDefinitionsFile());
  const std::uint16_t comboCodes[] = {prop::Quality,     prop::ImageSize,  prop::Flash,        prop::ExposureMode,
                                      prop::AfDistance,  prop::FocusPoint, prop::WhiteBalance, prop::Iso,
                                      prop::Av,          prop::Tv,         prop::ExposureComp, prop::FlashComp,
                                      prop::PhotoEffect, prop::AfLight};
  const auto& listed = camera_->Spec().modelData->properties;
  for (const std::uint8_t mode : {1, 2, 3, 4}) {
    ASSERT_TRUE(SetOnCamera(prop::ExposureMode, {mode}));
    for (const std::uint16_t code : comboCodes) {
      SCOPED_TRACE(testing::Message() << "mode " << int{mode} << " property " << std::hex << code);
      Combo combo;
      const bool lists = std::find(listed.begin(), listed.end(), code) != listed.end();
      ASSERT_EQ(manager_.BindToComboBox(code, combo.handle), lists);
      if (!lists) continue;
      std::uint32_t size = 0;
      ASSERT_EQ(PR_GetDevicePropDesc(handle_.load(), code, &size, nullptr) & prSIZE_QUERY_MASK, prSIZE_QUERY_MASK);
      std::vector<std::uint8_t> description(size);
      ASSERT_EQ(PR_GetDevicePropDesc(handle_.load(), code, &size, description.data()), prOK);
      const auto parsed = ptp::ParseDevicePropDesc(description);
      ASSERT_TRUE(parsed);
      const catalog::Property* row = catalog::Find(code);
      ASSERT_NE(row, nullptr);
      std::set<std::int64_t> named;
      for (const catalog::Value& value : row->values) named.insert(value.number);
      std::size_t offeredAndNamed = 0;
      for (const auto& value : parsed->enumeration)
        offeredAndNamed += named.count(ptp::ValueAsInteger(parsed->dataType, value).value_or(-1));
      EXPECT_EQ(combo->Items().size(), offeredAndNamed);
      EXPECT_EQ(combo->Enabled(), offeredAndNamed > 0);
      if (offeredAndNamed > 0) {
        EXPECT_NE(combo->Selection(), -1);
      }
    }
  }
  Slider zoom;
  ASSERT_TRUE(manager_.BindToSlider(prop::ZoomPosition, zoom.handle));
  EXPECT_EQ(zoom->Snapshot().rangeMax, camera_->Spec().zoomMax);
  EXPECT_TRUE(zoom->Enabled());
}

}  // namespace
}  // namespace camera::proptest
