// The device list through ListDevices: Refresh keeps, drops and appends cameras by their internal name;
// the combo box operations; the SDK's restart; the teardown of every camera when the list goes.

#include "access_fixture.h"
#include "camera/camera.h"
#include "common/log_file.h"
#include "platform/messages.h"
#include "platform/recording_window.h"
#include "platform/reference_controls.h"
#include "prsdk/prsdk.h"

namespace camera::accesstest {
namespace {

using platform::ReferenceComboBox;

class DeviceListTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    devices_.emplace(WideLogPath().c_str());
  }
  void TearDown() override {
    devices_.reset();
    AccessTest::TearDown();
  }

  std::vector<std::u16string> ListedNames() {
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < devices_->Count(); ++i) names.emplace_back(devices_->Get(i)->InternalName());
    return names;
  }

  std::optional<ListDevices> devices_;
};

TEST_F(DeviceListTest, RefreshKeepsDropsAndAppendsCameras) {
  EXPECT_EQ(devices_->Count(), 0u);
  EXPECT_EQ(devices_->Get(0), nullptr);

  const auto a = Attach(u"A1");
  const auto b = Attach(u"B1");
  devices_->Refresh();
  ASSERT_EQ(ListedNames(), (std::vector<std::u16string>{a->InternalName(), b->InternalName()}));
  CamCtrl* const second = devices_->Get(1);
  Registered<platform::RecordingWindow> window;
  ASSERT_TRUE(second->Connect(window.handle));

  // Both still attached: the same objects, the second still connected.
  devices_->Refresh();
  EXPECT_EQ(devices_->Get(1), second);
  EXPECT_TRUE(b->ReleaseControlActive());

  // The first goes, a third comes: the kept camera moves to the front, the new one is appended.
  a->Unplug();
  const auto c = Attach(u"C1");
  devices_->Refresh();
  ASSERT_EQ(ListedNames(), (std::vector<std::u16string>{b->InternalName(), c->InternalName()}));
  EXPECT_EQ(devices_->Get(0), second);
  EXPECT_TRUE(second->IsValid());
  EXPECT_TRUE(b->ReleaseControlActive());
  EXPECT_FALSE(devices_->Get(1)->IsValid());  // new and not connected
  EXPECT_EQ(devices_->Get(2), nullptr);

  // Nothing attached: every camera is destroyed with its connection torn down.
  b->Unplug();
  c->Unplug();
  NewEntries();
  devices_->Refresh();
  EXPECT_EQ(devices_->Count(), 0u);
  const auto entries = NewEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), "I Refreshing list of devices");
  EXPECT_EQ(entries[1], "W Incorrect stopping view finder thread. Error code: <errno>");
}

TEST_F(DeviceListTest, ComboBoxCarriesNamesAndCameras) {
  Attach(u"S1", u"Canon PowerShot A640");
  const auto gone = Attach(u"S2", u"Canon PowerShot G9");
  devices_->Refresh();
  CamCtrl* const first = devices_->Get(0);
  CamCtrl* const second = devices_->Get(1);
  Registered<ReferenceComboBox> combo;

  EXPECT_FALSE(devices_->FillComboDevices(nullptr));
  EXPECT_EQ(devices_->SelectedDevice(combo.handle), nullptr);  // no item, no selection
  // Filled twice without clearing: every camera twice, each time with the same camera.
  ASSERT_TRUE(devices_->FillComboDevices(combo.handle));
  ASSERT_TRUE(devices_->FillComboDevices(combo.handle));
  const auto data = [](CamCtrl* camera) { return reinterpret_cast<LRESULT>(camera); };
  EXPECT_EQ(combo.window->Items(), (std::vector<platform::ListItem>{{u"Canon PowerShot A640", data(first)},
                                                                    {u"Canon PowerShot G9", data(second)},
                                                                    {u"Canon PowerShot A640", data(first)},
                                                                    {u"Canon PowerShot G9", data(second)}}));

  EXPECT_EQ(devices_->SelectedDevice(combo.handle), nullptr);
  platform::SendMessage(combo.handle, platform::CB_SETCURSEL, 3, 0);
  EXPECT_EQ(devices_->SelectedDevice(combo.handle), second);
  EXPECT_EQ(devices_->SelectedDevice(nullptr), nullptr);

  // An item left over from before a Refresh that dropped its camera names no camera any more.
  gone->Unplug();
  devices_->Refresh();
  EXPECT_EQ(devices_->SelectedDevice(combo.handle), nullptr);
  platform::SendMessage(combo.handle, platform::CB_SETCURSEL, 2, 0);
  EXPECT_EQ(devices_->SelectedDevice(combo.handle), first);

  const auto entries = NewEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "I Filling combo with names of devices"), 3);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "I Getting selected device from combo"), 6);
}

TEST_F(DeviceListTest, TwoCamerasOfOneModelAreToldApartByTheirSerialNumbers) {
  // Models both buses know, so that the USB run lists them by the same names.
  Attach(u"SN-1", u"Canon PowerShot A640");
  Attach(u"SN-2", u"Canon PowerShot A640");
  Attach(u"SN-3", u"Canon PowerShot G9");
  devices_->Refresh();
  Registered<ReferenceComboBox> combo;
  ASSERT_TRUE(devices_->FillComboDevices(combo.handle));
  std::vector<std::u16string> texts;
  for (const auto& item : combo.window->Items()) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Canon PowerShot A640 (SN-1)", u"Canon PowerShot A640 (SN-2)",
                                                u"Canon PowerShot G9"}));
}

TEST_F(DeviceListTest, ReInitSdkRestartsTheSdkAndKeepsTheList) {
  Attach(u"R1");
  devices_->Refresh();
  CamCtrl* const camera = devices_->Get(0);
  NewEntries();
  devices_->ReInitSDK();
  EXPECT_EQ(NewEntries(),
            (std::vector<std::string>{"I Reinitializing Canon's SDK", "I Finish Canon SDK", "I Start Canon SDK"}));
  EXPECT_EQ(devices_->Get(0), camera);
  // The restarted SDK serves the camera again.
  EXPECT_TRUE(camera->Connect(nullptr));
}

TEST_F(DeviceListTest, FailingDeviceListQueryLeavesTheList) {
  Attach(u"F1");
  devices_->Refresh();
  CamCtrl* const camera = devices_->Get(0);
  Attach(u"F2");
  PR_FinishSDK();  // behind the list's back: the SDK answers every query with a failure
  devices_->Refresh();
  EXPECT_EQ(devices_->Count(), 1u);
  EXPECT_EQ(devices_->Get(0), camera);
  PR_StartSDK();
}

TEST_F(DeviceListTest, DestroyingTheListTearsEveryCameraDownBeforeTheSdkFinishes) {
  const auto camera = Attach(u"D1");
  devices_->Refresh();
  ASSERT_TRUE(devices_->Get(0)->Connect(nullptr));
  ASSERT_TRUE(camera->SessionOpen());
  NewEntries();
  devices_.reset();
  EXPECT_FALSE(camera->SessionOpen());
  EXPECT_FALSE(camera->ReleaseControlActive());
  // The destruction has no log action of its own; only the live-view stop, which finds nothing running,
  // reports.
  EXPECT_EQ(NewEntries(), (std::vector<std::string>{"W Incorrect stopping view finder thread. Error code: <errno>",
                                                    "I Finish Canon SDK"}));
  EXPECT_FALSE(LogFile::Instance().IsOpen());
}

}  // namespace
}  // namespace camera::accesstest
