// Shoot with a virtual camera through the main window and the save page: the picture in its file, Save
// As, the failures a user must hear about, and the progress window's time-out and failure signal.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QImage>
#include <QLabel>

#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "camera/camera.h"
#include "core/capture_controller.h"
#include "ptp/codes.h"
#include "ui/adapters/preview_area.h"
#include "ui/dlg_props.h"
#include "ui/dlg_save.h"
#include "ui/file_writer.h"
#include "ui/lum_dlg.h"
#include "ui/shot_overlay.h"

namespace lum::test {
namespace {

using namespace std::chrono_literals;

const std::string kCaptureFailedText = "Не удалось сделать снимок.\nПроверьте соединение с камерой";

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Temporary capture files in the tests' temporary folder.
std::vector<std::filesystem::path> TemporaryFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
    if (entry.path().filename().string().rfind("tmp", 0) == 0) files.push_back(entry.path());
  }
  return files;
}

class ShootTest : public AppTest {
 protected:
  ~ShootTest() override {
    for (const auto& file : TemporaryFiles()) std::filesystem::remove(file);
  }
  void StartWith(vcam::CameraSpec spec = {}) {
    for (auto& [value, size] : spec.pictureSizes) size = {640, 480};  // small pictures, quick tests
    camera_ = vcam::Attach(spec);
    ASSERT_TRUE(Start());
    ASSERT_NE(shell().CurrentCamera(), nullptr);
    services_.messages.clear();  // whatever start-up said
    shots_ = folder_.path() / "shots";
    SavePageState& state = Page()->State();
    state.folder = shots_.string();
    state.useSaveDialog = kUnchecked;
    Page()->Refresh();
  }
  ui::DlgSave* Page() { return app().SavePage(); }
  void Shoot() { app().MainWindow()->OnCommand(2104); }
  std::vector<std::uint8_t> Picture() const { return camera_->LastPicture(); }
  CameraSource Camera() {
    return [this] { return shell().CurrentCamera(); };
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  std::filesystem::path shots_;
};

TEST_F(ShootTest, ShootWritesTheCamerasPictureUnderTheNextNameAsJpegOrBmp) {
  StartWith();
  Shoot();
  ASSERT_TRUE(std::filesystem::exists(shots_ / "Img#0.jpg")) << testing::PrintToString(services_.messages);
  EXPECT_EQ(Bytes(shots_ / "Img#0.jpg"), Picture());
  // The mode of a new file, not the private one of the temporary file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(shots_ / "Img#0.jpg").permissions()), 0666 & ~mask);

  Page()->State().format = kFormatBmp;
  Page()->Refresh();
  Shoot();
  // The counter started again with the new name base: BMP names are numbered on their own.
  const QImage bmp(QString::fromStdString((shots_ / "Img#0.bmp").string()));
  const std::vector<std::uint8_t> jpegBytes = Picture();
  const QImage jpeg = QImage::fromData(jpegBytes.data(), static_cast<int>(jpegBytes.size()), "JPG");
  ASSERT_FALSE(bmp.isNull());
  ASSERT_EQ(bmp.size(), jpeg.size());
  int worst = 0;
  for (int y = 0; y < bmp.height(); ++y) {
    for (int x = 0; x < bmp.width(); ++x) {
      const QRgb a = bmp.pixel(x, y);
      const QRgb b = jpeg.pixel(x, y);
      worst = std::max(
          {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 2);  // the same decoder; at most rounding apart
  EXPECT_TRUE(TemporaryFiles().empty());
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
}

// A camera of standard PTP capture: no live image (the preview says so), and Shoot saves its picture as
// for a PowerShot, leaving nothing on its card.
TEST_F(ShootTest, AStandardCameraShootsWithoutLiveViewAndSaysWhy) {
  StartWith(vcam::StandardPtpSpec());
  ui::PreviewArea* preview = app().MainWindow()->Preview();
  EXPECT_EQ(preview->StatusText().toStdString(), "Эта камера не передаёт изображение для просмотра.");
  Shoot();
  ASSERT_TRUE(std::filesystem::exists(shots_ / "Img#0.jpg")) << testing::PrintToString(services_.messages);
  EXPECT_EQ(Bytes(shots_ / "Img#0.jpg"), Picture());
  EXPECT_EQ(camera_->OperationCount(ptp::op::InitiateCapture), 1);
  // The camera deletes the picture after its last chunk, on the capture worker, while the window saves it.
  EXPECT_TRUE(WaitFor([&] { return camera_->OperationCount(ptp::op::DeleteObject) == 1; }));
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
}

TEST_F(ShootTest, SaveAsWithTheBmpFilterSavesABmpAndCancellingKeepsOnlyTheTemporaryFile) {
  StartWith();
  Page()->State().useSaveDialog = kChecked;
  Page()->Refresh();
  services_.saveAs = SaveAsChoice{(folder_.path() / "shot.jpg").string(), true};
  Shoot();
  EXPECT_EQ(services_.saveAsNames, std::vector<std::string>{(shots_ / "Img#0.jpg").string()});
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "shot.bmp"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "shot.jpg"));
  EXPECT_TRUE(TemporaryFiles().empty());

  services_.saveAs.reset();
  Shoot();
  const auto kept = TemporaryFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Bytes(kept.front()), Picture());
  EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ShootTest, AFolderThatCannotBeCreatedIsToldAndNoPictureIsTaken) {
  StartWith();
  folder_.Write("file.txt", "x");
  Page()->State().folder = (folder_.path() / "file.txt" / "sub").string();
  Page()->Refresh();
  const int releases = camera_->OperationCount(ptp::op::CanonRelease);
  Shoot();
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0],
            ErrorText("Не удалось создать папку для снимка: " + (folder_.path() / "file.txt").string() + "/sub/",
                      std::make_error_code(std::errc::not_a_directory).message()));
  EXPECT_EQ(camera_->OperationCount(ptp::op::CanonRelease), releases);
}

TEST_F(ShootTest, APictureThatCannotBeSavedNamesTheTemporaryFileThatHoldsIt) {
  StartWith();
  Page()->State().useSaveDialog = kChecked;
  Page()->Refresh();
  const std::string target = (folder_.path() / "gone" / "shot.jpg").string();
  services_.saveAs = SaveAsChoice{target, false};
  Shoot();
  const auto kept = TemporaryFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Bytes(kept.front()), Picture());
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0], ErrorText("Не удалось сохранить снимок в файл " + target,
                                             std::make_error_code(std::errc::no_such_file_or_directory).message() +
                                                 "\nСнимок остался во временном файле " + kept.front().string()));
}

TEST_F(ShootTest, ACameraThatSendsNothingEndsInTheTimeOut) {
  vcam::CameraSpec spec;
  spec.releaseDelay = std::chrono::hours(1);
  StartWith(spec);
  services_.timerScale = 100;  // the 10-second time-out in 0.1 s
  ui::FileWriter writer(nullptr, services_, Camera(), (shots_ / "Img#0.jpg").string(), false);
  EXPECT_EQ(writer.Run(), kCaptureFailed);
  EXPECT_EQ(services_.messages, std::vector<std::string>{kCaptureFailedText});
  EXPECT_FALSE(std::filesystem::exists(shots_ / "Img#0.jpg"));
  EXPECT_TRUE(TemporaryFiles().empty());  // it never got a byte
}

TEST_F(ShootTest, AFailedCaptureOrARefusedReleaseEndsTheProgressWindowAtOnce) {
  StartWith();
  services_.manualTimers = true;  // the time-out never comes by itself
  for (const std::uint16_t refused : {ptp::op::CanonGetPartialObjectEx, ptp::op::CanonRelease}) {
    services_.messages.clear();
    camera_->InjectResponse(refused, ptp::rc::GeneralError);
    ui::FileWriter writer(nullptr, services_, Camera(), (shots_ / "Img#0.jpg").string(), false);
    writer.Begin();
    writer.open();
    EXPECT_EQ(writer.Status()->text().toStdString(), "Подготовка к съемке");
    ASSERT_TRUE(services_.Fire(100ms));
    // A failure the capture worker reports is acted on once its message has returned: the worker never
    // waits for the box. A refused release fails at once.
    ASSERT_TRUE(WaitFor([&] { return writer.Controller().Ended() || services_.TimerActive(0ms); })) << refused;
    if (!writer.Controller().Ended()) {
      EXPECT_TRUE(services_.messages.empty()) << refused;
      ASSERT_TRUE(services_.Fire(0ms));
    }
    EXPECT_TRUE(writer.Controller().Ended()) << refused;
    EXPECT_EQ(writer.result(), kCaptureFailed);
    EXPECT_EQ(services_.messages, std::vector<std::string>{kCaptureFailedText}) << refused;
    EXPECT_FALSE(services_.TimerActive(10000ms));
  }
  // A camera that went away while the window waited to release.
  services_.messages.clear();
  ui::FileWriter writer(
      nullptr, services_, [] { return nullptr; }, (shots_ / "Img#0.jpg").string(), false);
  writer.Begin();
  ASSERT_TRUE(services_.Fire(100ms));
  EXPECT_TRUE(writer.Controller().Ended());
  EXPECT_EQ(writer.result(), kCaptureFailed);
  EXPECT_EQ(services_.messages, std::vector<std::string>{kCaptureFailedText});
}

// A picture that never arrived whole is no picture: its temporary file goes, whatever part of it came.
TEST_F(ShootTest, APartOfAPictureIsNotKept) {
  StartWith();
  services_.manualTimers = true;  // no release: the test plays the transfer's stages itself
  const std::function<void(CaptureController&)> ends[] = {
      [&](CaptureController& controller) {
        controller.OnProgress(4, 0);  // the transfer broke off
        ASSERT_TRUE(services_.Fire(0ms));
      },
      [](CaptureController& controller) { controller.Cancel(); },
  };
  for (const auto& end : ends) {
    ui::FileWriter writer(nullptr, services_, Camera(), (shots_ / "Img#0.jpg").string(), false);
    writer.Begin();
    const auto files = TemporaryFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ofstream(files.front(), std::ios::binary) << std::string(1 << 20, 'j');  // the first chunk
    writer.Controller().OnProgress(2, 40);
    end(writer.Controller());
    EXPECT_TRUE(writer.Controller().Ended());
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(shots_ / "Img#0.jpg"));
  }
}

// A camera pulled out while its picture transfers: the failure box opens once the capture worker's message
// has returned, and the device change the box's loop runs drops the camera (joining its worker) without
// freezing the program.
TEST_F(ShootTest, ACameraPulledOutDuringTheTransferIsDroppedWhileTheFailureBoxIsOpen) {
  StartWith();
  camera_->InjectResponse(ptp::op::CanonGetPartialObjectEx, ptp::rc::GeneralError);
  bool droppedWhileOpen = false;
  services_.onMessageBox = [&] {
    services_.onMessageBox = nullptr;
    camera_->Unplug();
    droppedWhileOpen = WaitFor([&] { return shell().CurrentCamera() == nullptr; });
  };
  Shoot();
  EXPECT_TRUE(droppedWhileOpen);
  EXPECT_EQ(services_.messages, std::vector<std::string>{kCaptureFailedText});
  EXPECT_FALSE(std::filesystem::exists(shots_ / "Img#0.jpg"));
  services_.messages.clear();
  Shoot();  // the program still answers: it says there is no camera
  EXPECT_EQ(services_.messages.size(), 1u);
}

// After each saved picture the main window names it over the live view with a small picture of it; a
// click, or the menu's "Открыть в программе просмотра", opens it with the desktop's viewer, and the menu
// opens its folder.
TEST_F(ShootTest, EachSavedPictureIsNamedOverTheLiveViewAndOpensFromThereOrFromTheMenu) {
  StartWith();
  ui::CLUMDlg* window = app().MainWindow();
  ui::ShotOverlay* overlay = window->Overlay();
  QAction* openLast = window->MenuAction(40101);
  ASSERT_TRUE(overlay && openLast && window->MenuAction(40102));
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(openLast->isEnabled());
  // Before any picture, the folder the pictures go to (made by now for the first name's check).
  window->OnCommand(40102);
  EXPECT_EQ(services_.actions.back(), "open " + shots_.string());

  Shoot();
  const std::string first = (shots_ / "Img#0.jpg").string();
  ASSERT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->File().toStdString(), first);
  EXPECT_EQ(overlay->FileName().toStdString(), "Img#0.jpg");
  ASSERT_TRUE(WaitFor([&] { return overlay->HasPicture(); }));  // read beside the window, not in its way
  EXPECT_TRUE(openLast->isEnabled());

  Page()->State().format = kFormatBmp;
  Page()->Refresh();
  Shoot();
  const std::string second = (shots_ / "Img#0.bmp").string();  // the name base is new: numbering restarts
  EXPECT_EQ(overlay->File().toStdString(), second);
  ASSERT_TRUE(WaitFor([&] { return overlay->HasPicture(); }));

  QTest::mouseClick(overlay, Qt::LeftButton);
  EXPECT_EQ(services_.actions.back(), "open file " + second);
  window->OnCommand(40103);
  EXPECT_EQ(services_.actions.back(), "open file " + second);
  window->OnCommand(40102);
  EXPECT_EQ(services_.actions.back(), "open " + shots_.string());

  // A picture moved away since is said, not handed to a viewer that would show nothing.
  std::filesystem::remove(second);
  const std::size_t actions = services_.actions.size();
  window->OnCommand(40103);
  EXPECT_EQ(services_.actions.size(), actions);
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{"Снимок " + second + " не найден: его переместили или удалили."});
}

TEST_F(ShootTest, AShotThatSavesNothingShowsNoPicture) {
  StartWith();
  Page()->State().useSaveDialog = kChecked;  // and the user cancels Save As
  Page()->Refresh();
  Shoot();
  EXPECT_FALSE(app().MainWindow()->Overlay()->isVisible());
  EXPECT_FALSE(app().MainWindow()->Last().Path());
  EXPECT_FALSE(app().MainWindow()->MenuAction(40101)->isEnabled());

  Page()->State().useSaveDialog = kUnchecked;
  Page()->Refresh();
  camera_->InjectResponse(ptp::op::CanonRelease, ptp::rc::GeneralError);
  app().MainWindow()->OnCommand(2104);
  EXPECT_EQ(services_.messages, std::vector<std::string>{kCaptureFailedText});  // as before: why, in a box
  EXPECT_FALSE(app().MainWindow()->Overlay()->isVisible());
}

// Space in the main window, Ctrl+K (the menu's) from any window of the program; Ctrl+, the settings.
TEST_F(ShootTest, TheKeysShootAndShowTheSettings) {
  StartWith();
  ui::CLUMDlg* window = app().MainWindow();
  // The progress window takes the focus while it runs; the desktop gives it back afterwards.
  auto activate = [](QWidget* widget) {
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
  };
  ASSERT_TRUE(activate(window));
  QTest::keyClick(window, Qt::Key_Space);
  EXPECT_TRUE(std::filesystem::exists(shots_ / "Img#0.jpg"));
  EXPECT_EQ(window->MenuAction(2104)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  ASSERT_TRUE(activate(window));
  QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(shots_ / "Img#1.jpg"));

  ASSERT_TRUE(activate(window));
  ASSERT_FALSE(app().SettingsWindow()->isVisible());
  QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_TRUE(app().SettingsWindow()->isVisible());
  // From the settings window: Ctrl+K still shoots, Ctrl+, hides it again.
  ASSERT_TRUE(activate(app().SettingsWindow()));
  QTest::keyClick(app().SettingsWindow(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(shots_ / "Img#2.jpg"));
  ASSERT_TRUE(activate(app().SettingsWindow()));
  QTest::keyClick(app().SettingsWindow(), Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_FALSE(app().SettingsWindow()->isVisible());
  EXPECT_TRUE(services_.messages.empty());
}

}  // namespace
}  // namespace lum::test
