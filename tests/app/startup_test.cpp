// The start and exit routines: first run, the single-instance guard, the program folder, Escape.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app_fixture.h"
#include "camera/camera.h"
#include "core/camera_page.h"
#include "core/resource_ids.h"
#include "core/services.h"
#include "platform/named_mutex.h"
#include "ui/dlg_props.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

// Starts and ends the application in a temporary program folder and checks what the user is told,
// which windows exist and which files remain. Tests that need an ordinary session use the
// fixture's Start and Stop; those that need a failing start or the complete Run set the home
// folder and build the application themselves. The configuration is read at start, held in memory
// and written back at exit, so a test puts its file in place before starting and looks at the
// result after stopping.
const std::string kNoPreviewError = ErrorText("Невозможно начать просмотр.", "Не подключена камера.");

TEST_F(AppTest, FirstRunWithoutCameraListsNoCamerasDisablesTheControlsAndWritesTheConfiguration) {
  ASSERT_TRUE(Start());
  auto* combo = Control<QComboBox>(CameraPage(), id::kDeviceCombo);
  ASSERT_NE(combo, nullptr);
  // The line saying that there are no cameras is itself an item of the list, which is why index 0
  // is selected and the list stays enabled.
  EXPECT_EQ(Items(combo), std::vector<std::string>{"Нет подключенных камер"});
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_TRUE(combo->isEnabled());
  // Walking the page's own table means that a control added to it is checked here too.
  for (const PropertyControl& control : kCameraPageControls) {
    EXPECT_FALSE(PageControlEnabled(control.controlId)) << control.controlId;
  }
  // The live-view error is shown once, before the main window; the settings window stays hidden.
  EXPECT_EQ(services_.messages, std::vector<std::string>{kNoPreviewError});
  EXPECT_TRUE(MainWindow()->isVisible());
  EXPECT_FALSE(app().SettingsWindow()->isVisible());
  EXPECT_EQ(shell().CurrentCamera(), nullptr);
  EXPECT_TRUE(services_.quitCodes.empty());

  const auto& folder = folder_.path();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Profiles"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "main.log"));   // the library's log, as configured
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "props.xml"));  // copied from beside the program
  Stop();
  // The whole text is compared, so a new setting, another default or a different order of keys
  // must be reflected here.
  EXPECT_EQ(folder_.Read("config.ini"),
            "[Korvel Lumetra]\nTransfer buffer size=1048576\nLog file half size=65536\nLog file name=main.log\n"
            "Profiles extension=lmp\nAuto save name=Авто\n");
}

TEST_F(AppTest, ConfigurationReadAtStartIsWhatTheRunUsesAndWhatIsWrittenBack) {
  // Two keys only: the automatic profile name is missing from the file and must come from the
  // defaults.
  folder_.Write("config.ini", "[Korvel Lumetra]\nLog file name=camera.log\nProfiles extension=prf\n");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.path() / "camera.log"));
  EXPECT_EQ(app().Profiles().Extension(), "prf");
  EXPECT_EQ(app().Profiles().AutoName(), "Авто");
  EXPECT_EQ(app().Profiles().Folder(), folder_.path().string() + "/Profiles/");
  // A change of the file during the run has no effect and is overwritten at exit.
  folder_.Write("config.ini", "[Korvel Lumetra]\nLog file name=changed.log\n");
  Stop();
  EXPECT_NE(folder_.Read("config.ini").find("Log file name=camera.log\n"), std::string::npos);
}

TEST_F(AppTest, ASecondInstanceIsRefusedAndStillWritesTheConfigurationItRead) {
  // The size of 0 is not kept: 1048576 is written back in its place, while the log name survives.
  // Keys already in the file keep their order and the missing ones are added after them.
  folder_.Write("config.ini", "[Korvel Lumetra]\nTransfer buffer size=0\nLog file name=other.log\n");
  // The first instance: another thread holds the per-user mutex for as long as the test needs.
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool release = false;
  std::thread first([&] {
    platform::NamedMutex instance("Korvel Lumetra application launched");
    // The named mutex is taken before the flag is set, so once the test sees the flag the second
    // start is sure to find the name in use.
    instance.lock();
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    // Waiting gives up the local mutex but not the named one, so the test can go on while the
    // first instance still seems to run.
    changed.wait(lock, [&] { return release; });
  });
  {
    std::unique_lock lock(mutex);
    // The condition covers a notification sent before this wait began, and wake-ups without one.
    changed.wait(lock, [&] { return held; });
  }
  // The checks up to the join are EXPECT, not ASSERT: returning early would destroy a thread that
  // can still be joined and end the whole test program.
  EXPECT_FALSE(Start());
  EXPECT_EQ(services_.messages, std::vector<std::string>{"Программа Korvel Lumetra уже запущена."});
  EXPECT_EQ(app().MainWindow(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "other.log"));  // no device list was made
  // The other thread still holds the name here, so the configuration is written by an instance
  // that never got to run.
  Stop();
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  // The thread uses the local mutex, condition and flags by reference, so it must finish before
  // they go out of scope.
  first.join();
  EXPECT_EQ(folder_.Read("config.ini"),
            "[Korvel Lumetra]\nTransfer buffer size=1048576\nLog file name=other.log\nLog file half size=65536\n"
            "Profiles extension=lmp\nAuto save name=Авто\n");
}

TEST_F(AppTest, EscapeInTheMainWindowEndsTheRunLikeExit) {
  options_.home = folder_.path().string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  bool escaped = false;
  app_->SetStartedHook([this, &escaped] {
    // Run blocks until the program ends, so the key press has to be queued from inside it. The
    // zero delay leaves it to the event loop, and naming the window as context drops it if the
    // window goes first.
    QTimer::singleShot(0, MainWindow(), [this, &escaped] {
      escaped = true;
      QTest::keyClick(MainWindow(), Qt::Key_Escape);
    });
  });
  EXPECT_EQ(app_->Run(), 0);
  // Shows that the key was really sent and that the run did not end with 0 for some other reason.
  EXPECT_TRUE(escaped);
  EXPECT_EQ(app_->MainWindow(), nullptr);  // the windows are gone once the run has ended
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.path() / "config.ini"));
  app_.reset();
}

TEST_F(AppTest, TheExitMenuItemEndsTheRunToo) {
  ASSERT_TRUE(Start());
  // The spy has to be connected before the command, because the signal is sent while the command
  // runs. A count of exactly 1 also rules out closing twice.
  QSignalSpy finished(app().MainWindow(), &QDialog::finished);
  app().MainWindow()->OnCommand(2);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(MainWindow()->isVisible());
}

TEST_F(AppTest, AConfigurationThatCannotBeWrittenBackIsReportedAtExit) {
  // A folder under the file's name blocks the write even for root, whom file permissions would not
  // stop.
  std::filesystem::create_directory(folder_.path() / "config.ini");  // in the way of the file
  ASSERT_TRUE(Start());
  // Start has its own messages, such as the missing camera; without this the count below would
  // include them.
  services_.messages.clear();
  Stop();
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(services_.messages[0].starts_with("\nОшибка:\tНе удалось сохранить настройки программы.\nПричина:\t"))
      << services_.messages[0];
}

TEST_F(AppTest, AConfigurationOver1MiBIsRefusedAtStartAndLeftAsItIs) {
  // One byte over the limit: 1048576 + 1 = 1048577.
  const std::string huge((std::size_t{1} << 20) + 1, '\n');
  folder_.Write("config.ini", huge);
  options_.home = folder_.path().string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  EXPECT_EQ(app_->Run(), ui::CLUMApp::kExitStartFailed);
  const std::string path = (folder_.path() / "config.ini").string();
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{ErrorText("Не удалось запустить приложение.",
                                               path + " больше 1 МБ: файл настроек такого размера не читается.")});
  EXPECT_EQ(app_->MainWindow(), nullptr);
  app_.reset();
  // EXPECT_TRUE with a comparison, because EXPECT_EQ would print both megabyte-long texts on a
  // failure.
  EXPECT_TRUE(folder_.Read("config.ini") == huge);  // not overwritten at exit

  // A file of exactly 1 MiB is still read.
  std::string largest = "[Korvel Lumetra]\nLog file name=big.log\n";
  // Fills the file with empty lines up to exactly 1048576 bytes, so the limit itself still counts
  // as allowed.
  largest.resize(std::size_t{1} << 20, '\n');
  folder_.Write("config.ini", largest);
  services_.messages.clear();
  ASSERT_TRUE(Start());
  EXPECT_EQ(app().Config().logFileName, "big.log");
}

TEST_F(AppTest, AProgramFolderThatCannotBeMadeIsReportedAndNothingRuns) {
  folder_.Write("blocker", "a file where the folder should go");
  // No folder can be made below a plain file, whoever runs the test.
  options_.home = (folder_.path() / "blocker" / "home").string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  EXPECT_FALSE(app_->InitInstance());
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(services_.messages[0].starts_with(
      "\nОшибка:\tНе удалось запустить приложение.\nПричина:\tПапка программы недоступна: "))
      << services_.messages[0];
  EXPECT_EQ(app_->MainWindow(), nullptr);
  // Ending after a failed start must be possible: it adds no message, as the count below confirms.
  app_->ExitInstance();
  EXPECT_EQ(services_.messages.size(), 1u);  // no configuration to write back
}

TEST_F(AppTest, AFileGivenAsTheProgramFolderEndsTheRunWithAFailureStatus) {
  folder_.Write("not-a-folder", "x");
  // Here the home path itself exists but is a file, while in the test before it lay below one.
  // Both give the same message, and Run turns it into a nonzero status.
  options_.home = (folder_.path() / "not-a-folder").string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  EXPECT_NE(app_->Run(), 0);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(services_.messages[0].starts_with(
      "\nОшибка:\tНе удалось запустить приложение.\nПричина:\tПапка программы недоступна: "))
      << services_.messages[0];
}

// A folder nobody may write in, root included: the program runs, and says at once, in one message, what
// it cannot keep; nothing more at exit.
TEST_F(AppTest, AReadOnlyProgramFolderIsSaidOnceAtStartWithWhatWillNotBeSaved) {
  // The kernel refuses new files in /proc even to root, and does so with "no such file or
  // directory", hence the reason expected below.
  options_.home = "/proc";
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  ASSERT_TRUE(app_->InitInstance());
  ASSERT_FALSE(services_.messages.empty());
  // Only the first message is compared, since others, such as the one about the missing camera,
  // may follow it.
  EXPECT_EQ(services_.messages[0],
            ErrorText("Не будут сохранены настройки программы (config.ini), журнал (main.log) и профили (Profiles).",
                      "Папка программы недоступна для записи: /proc/ (" +
                          std::make_error_code(std::errc::no_such_file_or_directory).message() + ")"));
  EXPECT_NE(app_->MainWindow(), nullptr);
  // The count is taken before the exit, so a second complaint about the unsaved configuration
  // would show.
  const std::size_t told = services_.messages.size();
  app_->ExitInstance();
  EXPECT_EQ(services_.messages.size(), told);
  app_.reset();
}

TEST_F(AppTest, AnExistingDefinitionsFileInTheProgramFolderIsKept) {
  // This is not valid XML on purpose-free grounds of content: the start must leave the text
  // exactly as found, where a missing file would be copied from beside the program.
  folder_.Write("props.xml", "edited by the user");
  ASSERT_TRUE(Start());
  EXPECT_EQ(folder_.Read("props.xml"), "edited by the user");
}

// What a writer killed between its temporary file and the rename left is removed at start, and said in the
// log; files of other names and anything that is not a plain file stay.
TEST_F(AppTest, TemporaryFilesLeftByAnInterruptedWriteAreRemovedAtStart) {
  // Two forms are removed: a leading dot with ".tmp" and six characters, and props.xml followed by
  // a dot and six characters.
  const std::vector<std::string> leftovers = {".config.ini.tmpAb12Cd", ".props.xml.tmpZZ9x0q", "props.xml.Q1w2E3"};
  // Each name misses by a little: five characters instead of six, a profile instead of one of the
  // two files, no leading dot, and an unrelated name.
  const std::vector<std::string> kept = {"props.xml.Q1w2E", ".Авто.lmp.tmpAb12Cd", "config.ini.tmpAb12Cd",
                                         "notes.txt"};
  for (const auto& name : leftovers) folder_.Write(name, "half a file");
  for (const auto& name : kept) folder_.Write(name, "the user's");
  const auto folder = folder_.path();
  // "Dir123" and "Link12" have the six characters, so these two names match; they stay only
  // because one is a folder and the other a symbolic link.
  std::filesystem::create_directory(folder / "props.xml.Dir123");
  std::filesystem::create_symlink(folder / "notes.txt", folder / ".config.ini.tmpLink12");
  ASSERT_TRUE(Start());
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(folder_.Read(name), "the user's") << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "props.xml.Dir123"));
  // is_symlink looks at the link itself, whereas exists would follow it to notes.txt.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / ".config.ini.tmpLink12"));
  // The 3 is the number of names in the first list and must change with it.
  EXPECT_NE(folder_.Read("main.log").find("Removed 3 temporary file(s) that an interrupted write of config.ini or "
                                          "props.xml left"),
            std::string::npos);
}

}  // namespace
}  // namespace lum::test
