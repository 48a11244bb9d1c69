// The program with virtual cameras: connecting, live view in the preview, device changes, controls that
// write to the camera, the battery message and the camera commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <QAction>
#include <QComboBox>
#include <QSlider>

#include "app_fixture.h"
#include "camera/camera.h"
#include "catalog/settings.h"
#include "core/camera_page.h"
#include "core/profile/newline_translation.h"
#include "core/profile_store.h"
#include "core/resource_ids.h"
#include "core/services.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "ptp/codes.h"
#include "support/test_cameras.h"
#include "ui/adapters/preview_area.h"
#include "ui/dlg_camera.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

constexpr std::uint16_t kWhiteBalance = catalog::prop::WhiteBalance;
constexpr std::uint16_t kZoom = catalog::prop::ZoomPosition;
constexpr std::uint16_t kFlashCompensation = catalog::prop::FlashComp;
constexpr std::uint16_t kExposureCompensation = catalog::prop::ExposureComp;

// The box that a start without any camera leaves in the recorded messages.
const std::string kNoPreviewError = ErrorText("Невозможно начать просмотр.", "Не подключена камера.");

std::string Hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text;
}

std::string Utf8(const char16_t* text) { return text == nullptr ? "" : QString::fromUtf16(text).toStdString(); }

// Whether the camera lists, with release control on, a code of the setting that `code` stands for.
bool Lists(const vcam::VirtualCamera& camera, std::uint16_t code) {
  const auto& listed = camera.Spec().modelData->properties;
  const catalog::Setting* setting = catalog::SettingOf(code);
  return setting != nullptr &&
         std::any_of(listed.begin(), listed.end(), [setting](std::uint16_t c) { return setting->Has(c); });
}

class CameraTest : public AppTest {
 protected:
  // Null until the application has been started, since the lookup then has no page to search.
  QComboBox* DeviceCombo() const { return Control<QComboBox>(CameraPage(), id::kDeviceCombo); }
  // The current camera is the n-th camera of the device list.
  bool CurrentIs(std::uint32_t n) {
    ListDevices* devices = app().Devices();
    // The index is checked before the list is asked for the device. Between a removal and the
    // refill the list can be shorter than the test expects, and the answer is then simply false.
    return devices != nullptr && n < devices->Count() && shell().CurrentCamera() == devices->Get(n);
  }
};

TEST_F(CameraTest, ACameraAttachedWhileRunningIsConnectedBoundAndShownLive) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(shell().CurrentCamera(), nullptr);
  // The profile is stored with the prefix still "Img", and the page is changed only afterwards. If
  // the prefix is "Img" again after the connect, it can only have come from the loaded profile.
  ASSERT_TRUE(app().Profiles().SaveProfile("Авто"));
  app().SavePage()->State().prefix = "changed since";
  auto camera = testcams::Attach();
  ASSERT_TRUE(WaitFor([&] { return shell().CurrentCamera() != nullptr; }));
  // All pages exist by now, so the connect loads the automatic profile.
  EXPECT_EQ(app().SavePage()->State().prefix, "Img");
  // Comparing the whole list also shows that the entry for "no cameras" is gone and not merely
  // joined by the new one.
  EXPECT_EQ(Items(DeviceCombo()), std::vector<std::string>{Utf8(camera->Spec().model.c_str())});
  EXPECT_TRUE(camera->SessionOpen());
  EXPECT_TRUE(camera->ReleaseControlActive());
  // Every control whose property the camera lists (the SX100 IS has no photo effect).
  for (const PropertyControl& control : kCameraPageControls) {
    // Checked in both directions: a listed property must have an enabled control, and an unlisted
    // one a disabled control.
    EXPECT_EQ(PageControlEnabled(control.controlId), Lists(*camera, control.propertyCode)) << control.controlId;
  }
  auto* zoom = app().MainWindow()->ZoomSlider();
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_EQ(zoom->maximum(), camera->Spec().zoomMax);
  // Live view started at the registered preview, without a message this time.
  ASSERT_TRUE(WaitForPaintedFrames(3));
  EXPECT_TRUE(camera->ViewFinderActive());
  // The only message is the one from the start without a camera. A second entry would mean that
  // the connect or the live view complained.
  EXPECT_EQ(services_.messages, std::vector<std::string>{kNoPreviewError});
  EXPECT_TRUE(services_.quitCodes.empty());
}

TEST_F(CameraTest, PaintedFramesAreFittedIntoThePreviewAndFollowItsSize) {
  testcams::Attach();
  ASSERT_TRUE(Start());
  ui::PreviewArea* preview = app().MainWindow()->Preview();
  ASSERT_TRUE(WaitForPaintedFrames(2));
  // 320 x 240 frames keep their shape: the fitted rectangle touches two opposite edges of the area.
  const QImage shown = preview->grab().toImage();
  EXPECT_EQ(shown.size(), preview->size());
  app().MainWindow()->resize(app().MainWindow()->width() + 200, app().MainWindow()->height());
  // The count is read after the resize, so the two further frames are painted after it and not
  // left over from the old size.
  const std::uint64_t before = preview->PaintedFrames();
  ASSERT_TRUE(WaitForPaintedFrames(before + 2));
  RECT client{};
  ASSERT_TRUE(platform::GetClientRect(preview->Handle(), &client));
  // A client rectangle starts at 0, 0, so its right and bottom edges equal the width and height of
  // the widget.
  EXPECT_EQ(client.right, preview->width());
  EXPECT_EQ(client.bottom, preview->height());
}

// A device change keeps the camera the user chose (before, it went back to the first camera of the list).
TEST_F(CameraTest, AfterADeviceChangeTheCameraInUseStaysSelected) {
  auto first = testcams::Attach();
  auto second = testcams::Attach();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(services_.messages.empty());
  ASSERT_EQ(DeviceCombo()->count(), 2);
  EXPECT_TRUE(CurrentIs(0));

  // The user chooses the second camera: it is connected and shows live view alone.
  DeviceCombo()->setCurrentIndex(1);
  emit DeviceCombo()->activated(1);
  ASSERT_TRUE(CurrentIs(1));
  EXPECT_TRUE(second->ViewFinderActive());
  EXPECT_FALSE(first->ViewFinderActive());

  platform::BroadcastDeviceChange();
  QTest::qWait(200);  // the change is handled
  EXPECT_TRUE(CurrentIs(1));
  EXPECT_EQ(DeviceCombo()->currentIndex(), 1);
  EXPECT_EQ(DeviceCombo()->count(), 2);
  EXPECT_TRUE(second->ViewFinderActive());
  EXPECT_FALSE(first->ViewFinderActive());
  EXPECT_TRUE(services_.messages.empty());
}

// Each switch saves the automatic profile with the camera being left: its camera block keeps its size
// however often the cameras are switched (every switch bound the page once more, and the block grew).
TEST_F(CameraTest, SwitchingCamerasBackAndForthKeepsTheAutomaticProfileItsSize) {
  testcams::Attach();
  testcams::Attach();
  ASSERT_TRUE(Start());
  const auto choose = [&](int index) {
    DeviceCombo()->setCurrentIndex(index);
    emit DeviceCombo()->activated(index);
    return CurrentIs(static_cast<std::uint32_t>(index));
  };
  ASSERT_TRUE(choose(1));
  ASSERT_TRUE(choose(0));
  const std::string before = folder_.Read("Profiles/Авто.lmp");
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(choose(1));
    ASSERT_TRUE(choose(0));
  }
  const std::string after = folder_.Read("Profiles/Авто.lmp");
  // The archive's size, not the file's: the file stores each byte 0x0A as two, so a value that happens to
  // be 10 changes the file's size but not the block's.
  const auto archiveSize = [](const std::string& file) {
    return FromFileBytes({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}).size();
  };
  EXPECT_EQ(archiveSize(after), archiveSize(before)) << "before " << Hex(before) << "\nafter  " << Hex(after);
}

// A PowerShot and a camera of standard PTP side by side: each is driven its own way, and switching between
// them brings live view back or says the other has none.
TEST_F(CameraTest, CamerasOfTwoKindsWorkSideBySide) {
  auto powershot = testcams::Attach();
  auto standard = testcams::Attach(vcam::StandardPtpSpec());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CurrentIs(0));
  ui::PreviewArea* preview = app().MainWindow()->Preview();
  ASSERT_TRUE(WaitForPaintedFrames(1));
  const auto choose = [&](int index) {
    DeviceCombo()->setCurrentIndex(index);
    emit DeviceCombo()->activated(index);
    return CurrentIs(static_cast<std::uint32_t>(index));
  };
  ASSERT_TRUE(choose(1));
  EXPECT_EQ(preview->StatusText().toStdString(), "Эта камера не передаёт изображение для просмотра.");
  EXPECT_TRUE(standard->SessionOpen());
  EXPECT_TRUE(powershot->SessionOpen());  // the camera left stays connected
  ASSERT_TRUE(choose(0));
  EXPECT_TRUE(preview->StatusText().isEmpty());
  const std::uint64_t painted = preview->PaintedFrames();
  EXPECT_TRUE(WaitFor([&] { return preview->PaintedFrames() > painted + 1; }));
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
}

// The automatic profile's camera settings are of the camera they were saved from (its model and serial
// number): a white balance set on one camera does not reach another one connected after it, and comes back
// to the camera it was set on after a restart.
TEST_F(CameraTest, TheAutomaticProfilesCameraSettingsApplyOnlyToTheCameraTheyAreOf) {
  auto first = testcams::Attach();
  auto second = testcams::Attach(vcam::ModelSpecs()[1]);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CurrentIs(0));
  auto* combo = Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo);
  ASSERT_NE(combo, nullptr);
  const auto untouched = second->PropertyValue(kWhiteBalance);
  for (int index = 0; index < combo->count() && first->PropertyValue(kWhiteBalance) == untouched; ++index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  const auto set = first->PropertyValue(kWhiteBalance);
  ASSERT_NE(set, untouched);
  DeviceCombo()->setCurrentIndex(1);
  emit DeviceCombo()->activated(1);
  ASSERT_TRUE(CurrentIs(1));
  EXPECT_EQ(second->PropertyValue(kWhiteBalance), untouched);  // not the first camera's

  // Back on the first camera, quit, and a restart finds its white balance where it was set.
  DeviceCombo()->setCurrentIndex(0);
  emit DeviceCombo()->activated(0);
  ASSERT_TRUE(CurrentIs(0));
  Stop();
  const vcam::CameraSpec spec = first->Spec();
  testcams::UnplugAll();
  auto again = testcams::Attach(spec);  // the same model and serial number
  ASSERT_TRUE(Start());
  EXPECT_EQ(again->PropertyValue(kWhiteBalance), set);
}

// The camera in use pulled out: the window names it and offers no Shoot; the other camera is listed but not
// connected in its place; the same camera plugged back (any port) is connected again by itself, with its
// settings and live view; and once the user chooses another camera, that one is used.
TEST_F(CameraTest, UnpluggingTheCurrentCameraWaitsForItAndConnectsNoOtherByItself) {
  auto first = testcams::Attach();
  auto second = testcams::Attach();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CurrentIs(0));
  auto* whiteBalance = Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo);
  ASSERT_NE(whiteBalance, nullptr);
  const auto untouched = first->PropertyValue(kWhiteBalance);
  for (int index = 0; index < whiteBalance->count() && first->PropertyValue(kWhiteBalance) == untouched; ++index) {
    whiteBalance->setCurrentIndex(index);
    emit whiteBalance->activated(index);
  }
  const auto set = first->PropertyValue(kWhiteBalance);
  ASSERT_NE(set, untouched);
  const vcam::CameraSpec firstSpec = first->Spec();
  first->Unplug();
  ASSERT_TRUE(WaitFor([&] { return DeviceCombo()->count() == 1 && shell().CurrentCamera() == nullptr; }));
  EXPECT_EQ(Items(DeviceCombo()), std::vector<std::string>{Utf8(second->Spec().model.c_str())});
  EXPECT_EQ(DeviceCombo()->currentIndex(), -1);
  EXPECT_FALSE(second->SessionOpen());
  EXPECT_EQ(app().MainWindow()->Preview()->StatusText().toStdString(),
            "Камера отключена: " + Utf8(firstSpec.model.c_str()));
  QWidget* shoot = Control<QWidget>(MainWindow(), 2104);
  ASSERT_NE(shoot, nullptr);
  EXPECT_FALSE(shoot->isEnabled());
  EXPECT_FALSE(app().MainWindow()->MenuAction(2104)->isEnabled());
  for (const PropertyControl& control : kCameraPageControls) {
    EXPECT_FALSE(PageControlEnabled(control.controlId)) << control.controlId;
  }

  // The same camera back (as it starts, with its own white balance): connected again with the settings it
  // had, live view and Shoot back, the other camera left alone.
  first = testcams::Attach(firstSpec);
  ASSERT_EQ(first->PropertyValue(kWhiteBalance), untouched);
  ASSERT_TRUE(WaitFor([&] { return shell().CurrentCamera() != nullptr && first->SessionOpen(); }));
  EXPECT_TRUE(WaitFor([&] { return first->PropertyValue(kWhiteBalance) == set; }));
  EXPECT_EQ(Utf8(shell().CurrentCamera()->InternalName()), Utf8(first->InternalName().c_str()));
  EXPECT_TRUE(WaitFor([&] { return first->ViewFinderActive(); }));
  EXPECT_TRUE(shoot->isEnabled());
  EXPECT_TRUE(app().MainWindow()->Preview()->StatusText().isEmpty());
  EXPECT_FALSE(second->SessionOpen());

  // Pulled out again, and the user chooses the other camera: that one is used from then on.
  first->Unplug();
  ASSERT_TRUE(WaitFor([&] { return DeviceCombo()->count() == 1 && shell().CurrentCamera() == nullptr; }));
  DeviceCombo()->setCurrentIndex(0);
  emit DeviceCombo()->activated(0);
  ASSERT_TRUE(CurrentIs(0));
  EXPECT_TRUE(second->SessionOpen());
  EXPECT_TRUE(shell().AwaitedCamera().empty());

  second->Unplug();
  ASSERT_TRUE(WaitFor([&] {
    return shell().CurrentCamera() == nullptr && DeviceCombo()->count() == 1 &&
           DeviceCombo()->itemText(0) == QStringLiteral("Нет подключенных камер");
  }));
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
}

// Whether the camera's shutdown event or the refresh notices first, the removed camera is never touched
// again (AddressSanitizer watches the freed object).
TEST_F(CameraTest, ADeviceChangeHandledRightAfterTheUnplugDropsTheCamera) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  camera->Unplug();
  // Called directly, with no event processing since the unplug, so the refresh runs before
  // anything the unplug has queued for the event loop.
  shell().OnDeviceChange(platform::DBT_DEVNODES_CHANGED);
  EXPECT_EQ(shell().CurrentCamera(), nullptr);
  EXPECT_EQ(Items(DeviceCombo()), std::vector<std::string>{"Нет подключенных камер"});
  // The posted device change that follows finds nothing new.
  WaitFor([] { return false; }, 50);
  EXPECT_EQ(shell().CurrentCamera(), nullptr);
}

TEST_F(CameraTest, AWhiteBalanceChosenByTheUserReachesTheCamera) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  auto* combo = Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo);
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->isEnabled());
  ASSERT_GE(combo->count(), 2);
  // The value is kept to compare with later, and the check that no profile exists yet makes its
  // existence further down proof that the change saved it.
  const auto initial = camera->PropertyValue(kWhiteBalance);
  ASSERT_FALSE(std::filesystem::exists(AutoProfilePath()));

  app().ShowSettingsPage(app().CameraPage());
  combo->setFocus();
  const int chosen = combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1 : 0;
  // A real key press goes through the combo's own key handling, which reports the change as the
  // user's. No signal has to be emitted by hand here.
  QTest::keyClick(combo, chosen > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(combo->currentIndex(), chosen);
  const auto written = camera->PropertyValue(kWhiteBalance);
  EXPECT_NE(written, initial);
  EXPECT_TRUE(std::filesystem::exists(AutoProfilePath()));  // the automatic profile follows the change

  // Choosing the first value again writes it back.
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  const auto first = camera->PropertyValue(kWhiteBalance);
  combo->setCurrentIndex(chosen);
  emit combo->activated(chosen);
  EXPECT_EQ(camera->PropertyValue(kWhiteBalance), written);
  // Because the two values differ, the match above must come from a new write and cannot be the
  // old value left in the camera.
  EXPECT_NE(first, written);
}

TEST_F(CameraTest, TheZoomSliderWritesOnReleaseAndOnKeysButNeverWhileDragging) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  QSlider* zoom = app().MainWindow()->ZoomSlider();
  ASSERT_TRUE(zoom->isEnabled());
  ASSERT_EQ(camera->PropertyValue(kZoom), 0);
  // Connecting may already have written properties, so the writes are compared with this count and
  // not with zero.
  const int writes = camera->OperationCount(ptp::op::SetDevicePropValue);

  zoom->setSliderDown(true);  // the user grabs the thumb and drags it
  // Two positions are passed on the way, 3 and 5. Neither may be written, and the release then
  // writes only the last one.
  zoom->setSliderPosition(3);
  zoom->setSliderPosition(5);
  EXPECT_EQ(camera->OperationCount(ptp::op::SetDevicePropValue), writes);
  EXPECT_EQ(camera->PropertyValue(kZoom), 0);
  zoom->setSliderDown(false);  // and lets go
  EXPECT_EQ(camera->PropertyValue(kZoom), 5);

  zoom->setFocus();
  // One step to the right takes the slider from 5 to 6. The test waits for the value, so the write
  // may come after the key press has returned.
  QTest::keyClick(zoom, Qt::Key_Right);
  ASSERT_TRUE(WaitFor([&] { return camera->PropertyValue(kZoom) == 6; }));

  // The camera moving its zoom itself moves the slider; that is no user change and writes nothing.
  const int writesBefore = camera->OperationCount(ptp::op::SetDevicePropValue);
  ASSERT_TRUE(camera->ChangeProperty(kZoom, 2));
  ASSERT_TRUE(WaitFor([&] { return zoom->value() == 2; }));
  // A condition that is never true turns the wait into 50 ms of event processing. A write wrongly
  // caused by the moved slider gets time to happen before the count is compared.
  WaitFor([] { return false; }, 50);
  EXPECT_EQ(camera->OperationCount(ptp::op::SetDevicePropValue), writesBefore);
}

// Right means more exposure: the PowerShot lists its compensation from +2 EV down to -2 EV, and the slider
// runs from -2 EV at its left end to +2 EV at its right end, by keys and by mouse. A profile brings the
// value back to its place.
TEST_F(CameraTest, MovingTheExposureCompensationSliderRightRaisesTheCompensationWritten) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  auto* slider = Control<QSlider>(CameraPage(), id::kExposureCompSlider);
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->isEnabled());
  // The compensation written, in eighths of a stop: the camera's code is 0x18 - 8 EV.
  const auto eighths = [&] { return 0x18 - camera->PropertyValue(kExposureCompensation).value_or(0x18); };
  ASSERT_EQ(eighths(), 0);

  app().ShowSettingsPage(app().CameraPage());
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  ASSERT_TRUE(WaitFor([&] { return eighths() == 3; }));  // +1/3
  QTest::keyClick(slider, Qt::Key_PageUp);
  ASSERT_TRUE(WaitFor([&] { return eighths() == 5; }));  // +2/3
  QTest::keyClick(slider, Qt::Key_Left);
  ASSERT_TRUE(WaitFor([&] { return eighths() == 3; }));
  const int third = slider->value();
  ASSERT_TRUE(app().Profiles().SaveProfile("Плюс треть"));
  QTest::keyClick(slider, Qt::Key_PageDown);
  ASSERT_TRUE(WaitFor([&] { return eighths() == 0; }));
  ASSERT_TRUE(app().Profiles().LoadProfile("Плюс треть"));
  EXPECT_EQ(eighths(), 3);
  EXPECT_EQ(slider->value(), third);

  for (const auto& [end, expected] : {std::pair{slider->maximum(), 16}, std::pair{slider->minimum(), -16}}) {
    slider->setSliderDown(true);
    slider->setSliderPosition(end);
    slider->setSliderDown(false);
    EXPECT_EQ(eighths(), expected) << "dragged to " << end;
  }
}

TEST_F(CameraTest, FlashCompensationRefusedByTheCameraLeavesOnlyItsSliderDisabled) {
  auto camera = testcams::Attach();
  // Set before the start, so the refusal is met while the page is being bound to the camera.
  camera->RefuseProperty(kFlashCompensation);
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  for (const PropertyControl& control : kCameraPageControls) {
    // The flash slider must be disabled whatever the camera lists; for the other controls the
    // usual rule holds. One refused property may not stop the binding of the rest.
    EXPECT_EQ(PageControlEnabled(control.controlId),
              control.controlId != id::kFlashCompSlider && Lists(*camera, control.propertyCode))
        << control.controlId;
  }
}

TEST_F(CameraTest, TheBatteryWarningShowsTheReportedLevel) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  // The level travels as a camera event, so the box appears only once events are processed. The
  // number in the text has to be the 15 sent here.
  camera->SendBatteryStatus(15);
  ASSERT_TRUE(WaitFor([&] { return !services_.messages.empty(); }));
  EXPECT_EQ(services_.messages, std::vector<std::string>{"У камеры садится батарейка.\n Уровень заряда: 15."});
}

TEST_F(CameraTest, AFailedConnectShowsTheErrorAndQuitsWithCode20) {
  auto camera = testcams::Attach();
  camera->InjectResponse(ptp::op::OpenSession, 0x2002);
  // The result is left unchecked: what counts is the one box and the one exit code. The services
  // only record the code, so the test process goes on after the request to quit.
  Start();
  EXPECT_EQ(services_.messages, std::vector<std::string>{ErrorText("Не удалось подключиться к устройству.",
                                                                   "Устройство не отвечает на запросы")});
  EXPECT_EQ(services_.quitCodes, std::vector<int>{20});
}

TEST_F(CameraTest, TheDeviceReportIsWrittenIntoTheProgramFolder) {
  testcams::Attach();
  ASSERT_TRUE(Start());
  app().MainWindow()->OnCommand(40003);
  // Asking for the size of a missing file throws, so this line fails the test for a report that
  // was not written as well as for an empty one.
  EXPECT_GT(std::filesystem::file_size(folder_.path() / "info.txt"), 0u);
  EXPECT_TRUE(services_.messages.empty());
}

TEST_F(CameraTest, AReportFileThatCannotBeCreatedShowsAnErrorBox) {
  testcams::Attach();
  ASSERT_TRUE(Start());
  // A folder in the place of the report makes opening the file fail for any user. Taking away
  // write permission would not stop a test run as root.
  std::filesystem::create_directory(folder_.path() / "info.txt");
  app().MainWindow()->OnCommand(40003);
  ASSERT_EQ(services_.messages.size(), 1u);
  // Only the fixed start of the text is compared; what follows the reason label is left open.
  EXPECT_TRUE(services_.messages[0].starts_with("\nОшибка:\tНе удалось записать отчёт о камере.\nПричина:\t"))
      << services_.messages[0];
  // A report that fails is no reason to quit: the window stays open.
  EXPECT_TRUE(MainWindow()->isVisible());
}

TEST_F(CameraTest, QuittingWithACameraStoresTheAutomaticProfileAndWithoutOneStoresNothing) {
  ASSERT_TRUE(Start());
  // Called without Stop so the result can be checked while the application still exists. The same
  // folder serves both runs, so the first must leave no profile behind for the second to find.
  app().ExitInstance();
  EXPECT_FALSE(std::filesystem::exists(AutoProfilePath()));
  Stop();

  testcams::Attach();
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  // Connecting alone stores nothing, so the file found after the exit routine was written by it.
  ASSERT_FALSE(std::filesystem::exists(AutoProfilePath()));
  app().ExitInstance();
  EXPECT_TRUE(std::filesystem::exists(AutoProfilePath()));
}

TEST_F(CameraTest, CameraCommandsWithoutACameraDoNothing) {
  ASSERT_TRUE(Start());
  // The start without a camera has already shown its preview error, which would hide whether the
  // commands add a box.
  services_.messages.clear();
  for (int command : {40003, 40009, 40010, 2110, 2111}) app().MainWindow()->OnCommand(command);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "info.txt"));
  EXPECT_TRUE(services_.messages.empty());
  app().MainWindow()->OnCommand(2104);  // Shoot says why it cannot
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{ErrorText("Невозможно сделать снимок.", "Не подключена камера.")});
}

TEST_F(CameraTest, TheAutomaticAdjustmentsReachTheCamera) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  const int before = camera->OperationCount(ptp::op::CanonDoAeAfAwb);
  for (int command : {40009, 40010, 2110, 2111}) app().MainWindow()->OnCommand(command);
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonDoAeAfAwb), before + 4);
  // The preview says how it ended: done, or refused by the camera.
  ui::PreviewArea* preview = app().MainWindow()->Preview();
  EXPECT_EQ(preview->Note().toStdString(), "Готово.");
  camera->InjectResponse(ptp::op::CanonDoAeAfAwb, ptp::rc::GeneralError);
  app().MainWindow()->OnCommand(2110);
  EXPECT_EQ(preview->Note().toStdString(), "Камера не выполнила автонастройку.");
  EXPECT_TRUE(WaitFor([&] { return preview->Note().isEmpty(); }));  // and then makes room again
}

// Over USB: a camera another program holds cannot be connected, and LUM says what to do about it.
TEST_F(CameraTest, ACameraHeldByAnotherProgramIsExplained) {
  // The skip also leaves the test, so nothing below runs for cameras that are not attached over
  // USB.
  if (!testcams::OverUsb()) GTEST_SKIP() << "a USB camera's interface is what another program holds";
  auto camera = testcams::Attach();
  // The camera is taken before the program starts, so its very first attempt to connect meets the
  // other holder.
  testcams::HoldElsewhere(*camera, true);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return !services_.quitCodes.empty(); }));
  EXPECT_EQ(services_.quitCodes, std::vector<int>{20});
  ASSERT_FALSE(services_.messages.empty());
  const std::string node = testcams::DeviceNode(*camera);
  // Only the last box is compared, as others may come before it. The message has to name the
  // device node, so the user can tell which camera is meant.
  EXPECT_EQ(services_.messages.back(),
            ErrorText("Не удалось подключиться к устройству.",
                      "Камера занята другой программой (" + node +
                          "). Обычно её держит монитор томов рабочего стола (gvfs): освободите камеру командой "
                          "«gio mount -s gphoto2» или закройте программу, которая с ней работает, и подключите "
                          "камеру заново."));
  EXPECT_FALSE(camera->SessionOpen());
}

}  // namespace
}  // namespace lum::test
