// The connection's ladder through CamCtrl: every warning and error of the steps, in order, with its code;
// a failed Connect resumes; Disconnect and its result; the connection's own checks before live view,
// capture and property binding.

#include <cstring>

#include "access/camera_connection.h"
#include "common/log_file.h"
#include "connection_fixture.h"
#include "platform/reference_controls.h"
#include "ptp/codes.h"

namespace camera::accesstest {
namespace {

using Lines = std::vector<std::string>;

// Takes one camera connection up and down its steps (camera object, session, event callback,
// release control) and compares the log with exact lists of lines. NewEntries returns only what
// was written since its previous call, so each call uses up the log and its place in a test
// matters. Errors injected into the virtual camera stop a Connect at a chosen step. Each
// Disconnect here returns false, because no live view is running and stopping it logs this
// warning; its code varies, so NewEntries writes it as <errno>.
const std::string kStopWarning = "W Incorrect stopping view finder thread. Error code: <errno>";

TEST_F(ConnectionTest, FailedConnectCameraThenDisconnect) {
  // The camera's answer code appears unchanged in the log: GeneralError is 0x2002.
  camera_->InjectResponse(ptp::op::OpenSession, ptp::rc::GeneralError);
  EXPECT_FALSE(cam_->Connect(window_.handle));
  EXPECT_EQ(NewEntries(), (Lines{"I Connecting camera", "E Failed while connect camera. Error code: 0x2002"}));
  EXPECT_TRUE(cam_->IsValid());  // the camera object stays

  // Disconnect goes through all its steps even though Connect got no further than the camera
  // object. Steps that were never reached warn that they are already undone. No line says the
  // object was already destroyed, because this call destroys it.
  EXPECT_FALSE(cam_->Disconnect());
  EXPECT_EQ(
      NewEntries(),
      (Lines{"I Disconnecting camera", kStopWarning,
             "W Attempt to clearing events processing callback function when it already cleared. Error code: 0x23",
             "W Attempt to terminate camera release control when it already released. Error code: 0x25",
             "W Attempt to disconnect camera when it already disconnected. Error code: 0x25"}));
  EXPECT_FALSE(cam_->IsValid());
}

TEST_F(ConnectionTest, ConnectResumesWhereTheFailedOneStopped) {
  // The session opens this time and the refusal comes one step later, at release control.
  camera_->InjectResponse(ptp::op::CanonInitiateReleaseControl, ptp::rc::CanonOperationRefused);
  EXPECT_FALSE(cam_->Connect(window_.handle));
  EXPECT_EQ(NewEntries(),
            (Lines{"I Connecting camera", "E Failed while initiate release control. Error code: 0xa005"}));

  // The injected refusal was used up by the first attempt. The second finds object and session in
  // place, warns 0x23 for each and goes on to release control.
  EXPECT_TRUE(cam_->Connect(window_.handle));
  EXPECT_EQ(NewEntries(),
            (Lines{"I Connecting camera", "W Attempt to create camera object when it already created Error code: 0x23",
                   "W Attempt to connect camera when it already connected. Error code: 0x23"}));
  EXPECT_TRUE(camera_->ReleaseControlActive());

  // Fully connected: only the action is written.
  EXPECT_TRUE(cam_->Connect(nullptr));
  // There is no warning about the zero window handle, which a first Connect(nullptr) does log:
  // with all steps done, the new handle is not considered.
  EXPECT_EQ(NewEntries(), (Lines{"I Connecting camera"}));

  // Every step down succeeds but the live-view stop, which finds no live view.
  EXPECT_FALSE(cam_->Disconnect());
  EXPECT_EQ(NewEntries(), (Lines{"I Disconnecting camera", kStopWarning}));
  // Asked of the virtual camera, so it proves that the session was closed on the device and not
  // just forgotten by the connection.
  EXPECT_FALSE(camera_->SessionOpen());
  EXPECT_FALSE(cam_->IsValid());
}

TEST_F(ConnectionTest, DisconnectOfACameraNeverConnected) {
  // Compared with a Connect that failed at the session, one more warning ends the list: here there
  // is no camera object to destroy either.
  EXPECT_FALSE(cam_->Disconnect());
  EXPECT_EQ(
      NewEntries(),
      (Lines{"I Disconnecting camera", kStopWarning,
             "W Attempt to clearing events processing callback function when it already cleared. Error code: 0x23",
             "W Attempt to terminate camera release control when it already released. Error code: 0x25",
             "W Attempt to disconnect camera when it already disconnected. Error code: 0x25",
             "W Attempt to destroy camera object when it already destroyed. Error code: 0x25"}));
}

TEST_F(ConnectionTest, NamesComeFromTheDeviceTableAndAeAfAwbFromTheCaller) {
  // Both names can be read before any Connect.
  EXPECT_EQ(std::u16string(cam_->Name()), u"Canon PowerShot SX100 IS");
  EXPECT_EQ(std::u16string(cam_->InternalName()), camera_->InternalName());
  EXPECT_FALSE(cam_->DoAeAfAwb(prAE));  // no camera object: the SDK refuses the zero handle

  ASSERT_TRUE(cam_->Connect(window_.handle));
  EXPECT_TRUE(cam_->DoAeAfAwb(prAE | prAF | prAWB));
  // The three flags travel in one operation, and the refused call above never reached the camera.
  EXPECT_EQ(camera_->OperationCount(ptp::op::CanonDoAeAfAwb), 1);
  ASSERT_FALSE(cam_->Disconnect());
  EXPECT_EQ(std::u16string(cam_->Name()), u"Canon PowerShot SX100 IS");  // after a disconnect too
}

TEST_F(ConnectionTest, ConnectionChecksComeBeforeLiveViewAndProperties) {
  // A real control, so the calls below can fail only for want of a camera.
  Registered<platform::ReferenceComboBox> combo;
  struct Case {
    const char* name;
    // Captures by reference, so the combo box has to outlive the loop.
    std::function<bool()> call;
    Lines entries;
  };
  // clang-format off
  const Case cases[] = {
      {"bind combo box", [&] { return cam_->BindToComboBox(ptp::prop::ZoomPosition, combo.handle); },
       {"E Failed binding property to combobox. Handle == 0 Error code: 0x22"}},
      {"bind slider", [&] { return cam_->BindToSlider(ptp::prop::ZoomPosition, combo.handle); },
       {"E Failed binding property to slider. Handle == 0 Error code: 0x22"}},
      {"correct property", [&] { return cam_->CorrectProperty(combo.handle); },
       {"E Failed correcting property from control. Handle == 0 Error code: 0x22"}},
      {"stop preview", [&] { return cam_->StopPreview(); }, {"I Terminating preview", kStopWarning}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.call());
    // Reading the entries in each round also clears them for the next case.
    EXPECT_EQ(NewEntries(), c.entries);
  }
}

// Binding uses the device information the connection holds (read at connect): the camera is not asked for
// DeviceInfo again, so a camera that would refuse it now is not taken for one without properties.
TEST_F(ConnectionTest, BindingAsksForNoDeviceInformationTheConnectionHolds) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  NewEntries();
  Registered<platform::ReferenceComboBox> combo;
  const int asked = camera_->OperationCount(ptp::op::GetDeviceInfo);
  camera_->InjectResponse(ptp::op::GetDeviceInfo, ptp::rc::GeneralError);
  cam_->BindToComboBox(ptp::prop::ZoomPosition, combo.handle);
  cam_->BindToSlider(ptp::prop::ZoomPosition, combo.handle);
  EXPECT_EQ(camera_->OperationCount(ptp::op::GetDeviceInfo), asked);
  for (const std::string& entry : NewEntries()) EXPECT_EQ(entry.find("device info"), std::string::npos) << entry;
}

using DeviceTableTest = AccessTest;

TEST_F(DeviceTableTest, IsSetOnceAndItsNamesEndInsideTheirFields) {
  CameraConnection connection;
  // Without a table the name is null and the reason is kept in Error().
  EXPECT_EQ(connection.Name(), nullptr);
  EXPECT_EQ(connection.Error().Code(), 0x24u);
  EXPECT_EQ(connection.Error().Text(),
            "Attempt to access pointer to device information table when it isnt initialized.");
  EXPECT_EQ(connection.InternalName(), nullptr);
  // A null table is refused with 0x21 and does not count as the one permitted setting: the valid
  // table below is still accepted.
  EXPECT_EQ(connection.SetDeviceTable(nullptr), 0x21u);
  EXPECT_EQ(connection.Error().Text(), "Empty pointer to device information table.");

  // Names that fill their whole field without a terminating zero.
  prDeviceInfoTable table;
  // Fills every byte with 0x78, so each 16-bit unit reads 0x7878 and no field contains a zero.
  std::memset(&table, 'x', sizeof table);
  EXPECT_EQ(connection.SetDeviceTable(&table), 0u);
  // Building a string from the pointer reads up to a zero unit, so the connection must end each
  // name itself. The lengths 512 and 32 are the full fields, with no unit lost to the terminator
  // and none read from the next field.
  EXPECT_EQ(std::u16string(connection.InternalName()), std::u16string(512, u'\x7878'));
  EXPECT_EQ(std::u16string(connection.Name()), std::u16string(32, u'\x7878'));

  // Even the same table is refused the second time.
  EXPECT_EQ(connection.SetDeviceTable(&table), 0x23u);
  EXPECT_EQ(connection.Error().Text(), "Attempt to initialize device information table which already created.");
}

}  // namespace
}  // namespace camera::accesstest
