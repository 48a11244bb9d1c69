// Profiles through the program with virtual cameras: the automatic profile written at a camera setting
// change and read at the next start, the main window's place, the save page, the camera's settings, a save
// killed before its rename, and the profiles page with its questions, name checks and dates.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>

#include "app_fixture.h"
#include "catalog/settings.h"
#include "core/profile/profile_file.h"
#include "core/profile_store.h"
#include "core/resource_ids.h"
#include "platform/replace_file.h"
#include "ptp/codes.h"
#include "ui/dlg_save.h"
#include "ui/settings_pages.h"
#include "virtual/virtual_camera.h"

namespace lum::test {
namespace {

constexpr std::uint16_t kWhiteBalance = catalog::prop::WhiteBalance;

// The camera lives in the test, outside the program, so Stop and Start act out a restart while the
// camera keeps its property values and folder_ keeps the profiles. The helpers work the pages'
// real widgets and read results back from the camera, the list or the disk. On the profiles page
// 2301 is the list, 2302 the name, 2303 save, 2304 load, 2305 delete and 2306 the box that arms
// saving.
class ProfilesTest : public AppTest {
 protected:
  QComboBox* WhiteBalance() const { return Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo); }
  // The user chooses another white balance on the camera page; returns the camera's new value.
  std::optional<std::int64_t> ChangeWhiteBalance(vcam::VirtualCamera& camera) {
    QComboBox* combo = WhiteBalance();
    // The step wraps at the end: with 3 entries index 2 goes to 0, and no selection (-1) also goes
    // to 0. An empty combo would divide by zero, and with a single entry the value would not
    // change.
    const int next = (combo->currentIndex() + 1) % combo->count();
    combo->setCurrentIndex(next);
    // Qt sends activated only when a user picks an entry, not from setCurrentIndex, so it is
    // emitted by hand.
    emit combo->activated(next);
    // What comes back is the value the camera holds, not the one the combo shows, so a choice that
    // never reached the camera is visible to the caller.
    return camera.PropertyValue(kWhiteBalance);
  }
  QWidget* ProfilesPage() const { return app_->ProfilesPage(); }
  // A control of the profiles page; a missing one ends the test.
  template <typename Widget>
  Widget& PageControl(int id) const {
    Widget* control = Control<Widget>(ProfilesPage(), id);
    // ASSERT macros need a void function and this one returns a reference, so a missing control
    // throws instead, and googletest reports the exception as a failure.
    if (control == nullptr) throw std::runtime_error("no control " + std::to_string(id) + " on the profiles page");
    return *control;
  }
  // Names come in the order of the list, so comparing them with a vector checks the sorting as
  // well.
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    const auto& list = PageControl<QListWidget>(2301);
    for (int i = 0; i < list.count(); ++i) names.push_back(list.item(i)->text().toStdString());
    return names;
  }
  void Select(const std::string& name) {
    auto& list = PageControl<QListWidget>(2301);
    const auto items = list.findItems(QString::fromStdString(name), Qt::MatchExactly);
    // A failed ASSERT leaves only this helper; the calling test goes on with the old selection.
    ASSERT_EQ(items.size(), 1) << name;
    list.setCurrentItem(items.front());
  }
  // Arms the check box, types the name and presses Save, as the user does.
  void SaveAs(const std::string& name) {
    auto& arm = PageControl<QCheckBox>(2306);
    // A refused save leaves the box checked, and clicking it again would disarm it, so it is
    // clicked only when it is clear.
    if (!arm.isChecked()) arm.click();
    PageControl<QLineEdit>(2302).setText(QString::fromStdString(name));
    // click() does nothing on a disabled button, so a name that keeps Save disabled would bring
    // neither a question nor a message.
    PageControl<QPushButton>(2303).click();
  }
  std::filesystem::path ProfilePath(const std::string& name) const {
    return folder_.path() / "Profiles" / (name + ".lmp");
  }
  std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) const {
    // A file that cannot be opened reads as an empty vector, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ProfilesTest, AWindowOf800By600AndAWhiteBalanceComeBackAtTheNextStart) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  QWidget* window = MainWindow();
  // The outer rectangle, frame included, becomes 800 x 600.
  const QSize frame = window->frameGeometry().size() - window->size();
  // resize() sets the size without the frame, so the frame is taken off first: with a frame of 2 x
  // 30 the window is resized to 798 x 570 and measures 800 x 600 outside.
  window->resize(QSize(800, 600) - frame);
  ASSERT_EQ(window->frameGeometry().size(), QSize(800, 600));
  const QPoint place = window->frameGeometry().topLeft();
  // No profile may exist yet, otherwise the check after the change would not show that the change
  // wrote it.
  ASSERT_FALSE(std::filesystem::exists(AutoProfilePath()));
  const auto chosen = ChangeWhiteBalance(*camera);
  EXPECT_TRUE(std::filesystem::exists(AutoProfilePath()));  // written at once
  Stop();

  // Meanwhile the camera changed its white balance; the profile sets it back.
  ASSERT_TRUE(camera->ChangeProperty(kWhiteBalance, chosen == 0 ? 1 : 0));
  // The camera must really hold another value here, or the last comparison would pass without the
  // profile being applied.
  ASSERT_NE(camera->PropertyValue(kWhiteBalance), chosen);
  ASSERT_TRUE(Start());
  // Restored before the window is framed, it does not grow by its frame.
  EXPECT_EQ(MainWindow()->frameGeometry().size(), QSize(800, 600));
  EXPECT_EQ(MainWindow()->size(), QSize(800, 600) - frame);
  EXPECT_EQ(MainWindow()->frameGeometry().topLeft(), place);
  EXPECT_EQ(camera->PropertyValue(kWhiteBalance), chosen);
  EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ProfilesTest, AMainWindowOf300PixelsWideIsNotRestored) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  const QSize opening = MainWindow()->size();
  // A stored rectangle 320 wide is ignored and one 321 wide is taken, so 300 leaves 20 pixels for
  // the frame before the window would count as restorable.
  MainWindow()->resize(300, 500);
  ChangeWhiteBalance(*camera);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_EQ(MainWindow()->size(), opening);
}

TEST_F(ProfilesTest, AProfileOfAnotherScreenLayoutOpensTheWindowOnAScreen) {
  // The profile is planted before the first start, so its folder is made here.
  std::filesystem::create_directories(AutoProfilePath().parent_path());
  ProfileContent content;
  content.savePage = OpeningSaveState("/p/");
  // At 500 x 500 the rectangle is large enough not to be ignored, so it has to be moved. On a
  // single area of 1920 x 1080 its right and bottom edges are pulled in, which puts its corner at
  // 1420, 580.
  content.mainWindow = WindowRect{6000, 4000, 6500, 4500};
  const auto bytes = EncodeProfile({0, 0}, content);
  ASSERT_TRUE(platform::ReplaceFile(AutoProfilePath(), bytes));
  ASSERT_TRUE(Start());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(MainWindow()->frameGeometry())) << screen.width() << "x" << screen.height();
  // The width survives the move unless the screen is narrower than 500; then the window is cut to
  // the screen.
  EXPECT_EQ(MainWindow()->frameGeometry().width(), std::min(500, screen.width()));
}

TEST_F(ProfilesTest, SavedWithoutACameraAndLoadedWithOneTheCameraIsLeftAlone) {
  ASSERT_TRUE(Start());
  // This is the name of the automatic profile, so the next start loads it. The store is called
  // directly because the page refuses to arm saving without a camera.
  ASSERT_TRUE(app().Profiles().SaveProfile("Авто"));
  Stop();
  auto camera = vcam::Attach();
  // Every setting a control shows stays as the camera had it (connecting sets only its event routing).
  std::map<std::uint16_t, std::optional<std::int64_t>> settings;
  for (const catalog::Setting& setting : catalog::kSettings) {
    for (const std::uint16_t code : setting.codes) {
      // Zero codes and settings without a control are left out. The values are taken before the
      // start, so a change made while connecting or loading would show.
      if (code != 0 && setting.control.id != 0) settings[code] = camera->PropertyValue(code);
    }
  }
  ASSERT_TRUE(Start());
  // Without a connected camera the comparisons below would hold trivially.
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  for (const auto& [code, value] : settings) EXPECT_EQ(camera->PropertyValue(code), value) << std::hex << code;
}

TEST_F(ProfilesTest, SavedWithACameraAndLoadedWithoutOneRestoresTheWindowsOnly) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  MainWindow()->resize(700, 500);
  app().SavePage()->State().prefix = "Кадр";
  ChangeWhiteBalance(*camera);
  Stop();
  // Unplugging waits until the program has stopped, so the profile is written while the camera is
  // still there.
  camera->Unplug();
  ASSERT_TRUE(Start());
  ASSERT_EQ(shell().CurrentCamera(), nullptr);
  EXPECT_EQ(MainWindow()->size(), QSize(700, 500));
  EXPECT_EQ(app().SavePage()->State().prefix, "Кадр");
}

TEST_F(ProfilesTest, TheSavePageComesBackWithBmpSelected) {
  vcam::Attach();
  ASSERT_TRUE(Start());
  ui::DlgSave* page = app().SavePage();
  Control<QCheckBox>(page, 2417)->click();  // no save dialog: the naming controls come alive
  auto* format = Control<QComboBox>(page, 2407);
  ASSERT_NE(format, nullptr);
  ASSERT_TRUE(format->isEnabled());
  format->setCurrentIndex(1);
  // As with the white balance, the user's signal has to be sent by hand for the page to take the
  // choice.
  emit format->activated(1);
  ASSERT_EQ(page->State().format, "BMP(*.bmp)");
  Stop();  // the automatic profile is written as the program ends with a camera
  ASSERT_TRUE(Start());
  page = app().SavePage();
  EXPECT_EQ(Control<QComboBox>(page, 2407)->currentIndex(), 1);
  EXPECT_EQ(Control<QComboBox>(page, 2407)->currentText(), QStringLiteral("BMP(*.bmp)"));
  EXPECT_FALSE(Control<QCheckBox>(page, 2417)->isChecked());
  // The preview shows that the restored format also drives the file name, not just the text in the
  // combo.
  EXPECT_TRUE(page->Preview().ends_with(".bmp")) << page->Preview();
}

// An armed series comes back with its frame count; a profile cut short loads what it holds and says so in
// the log too.
TEST_F(ProfilesTest, AnArmedSeriesComesBackAndACutProfileIsLogged) {
  vcam::Attach();
  ASSERT_TRUE(Start());
  ui::DlgSave* page = app().SavePage();
  Control<QCheckBox>(page, 2417)->click();  // no save dialog: a series can be armed
  Control<QCheckBox>(page, 2419)->click();
  ASSERT_TRUE(Control<QCheckBox>(page, 2419)->isChecked());
  Control<QLineEdit>(page, 2403)->setText(QStringLiteral("7"));
  // setText does not send textEdited, which Qt keeps for typing, so the signal is emitted to hand
  // the 7 to the page.
  emit Control<QLineEdit>(page, 2403)->textEdited(QStringLiteral("7"));
  Stop();
  ASSERT_TRUE(Start());
  page = app().SavePage();
  EXPECT_TRUE(Control<QCheckBox>(page, 2419)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(page, 2403)->text(), QStringLiteral("7"));
  Stop();

  auto bytes = ReadFile(AutoProfilePath());
  // The cut is made after Stop, which writes the profile itself and would otherwise replace the
  // half file with a whole one. Start must still succeed on it.
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(platform::ReplaceFile(AutoProfilePath(), bytes));
  ASSERT_TRUE(Start());
  EXPECT_NE(folder_.Read("main.log").find("read up to an error"), std::string::npos);
}

TEST_F(ProfilesTest, ASaveKilledBeforeItsRenameLeavesTheOldProfileToTheNextStart) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  const auto kept = ChangeWhiteBalance(*camera);
  const auto old = ReadFile(AutoProfilePath());
  // From here on every save dies between the flushed temporary file and the rename.
  app().Profiles().SetFileReplacer([](const std::string& path, std::span<const std::uint8_t> bytes) {
    platform::WriteTemporaryBeside(path, bytes);
    return false;
  });
  const auto lost = ChangeWhiteBalance(*camera);
  // The two values must differ, or finding the first one after the restart would prove nothing.
  // The camera itself still holds the second when the program starts again.
  ASSERT_NE(lost, kept);
  EXPECT_EQ(ReadFile(AutoProfilePath()), old);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_EQ(camera->PropertyValue(kWhiteBalance), kept);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(AutoProfilePath().parent_path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"Авто.lmp"});  // the leftover temporary files are gone
}

TEST_F(ProfilesTest, ThePageStartsEmptyAndSaveWaitsForACameraAndAName) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(ListedNames().empty());
  EXPECT_FALSE(PageControl<QPushButton>(2304).isEnabled());
  EXPECT_FALSE(PageControl<QPushButton>(2305).isEnabled());
  EXPECT_FALSE(PageControl<QPushButton>(2303).isEnabled());
  services_.messages.clear();
  PageControl<QCheckBox>(2306).click();  // armed without a camera
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{"Не подключена камера!\nНевозможно сохранить пустые настройки!"});
  // Captions are not cleared before the click as the messages are, so this also shows that no
  // captioned message came earlier.
  EXPECT_EQ(services_.captions, std::vector<std::string>{"Внимание!"});
  EXPECT_FALSE(PageControl<QCheckBox>(2306).isChecked());
  EXPECT_FALSE(PageControl<QPushButton>(2303).isEnabled());
  Stop();

  vcam::Attach();
  ASSERT_TRUE(Start());
  PageControl<QCheckBox>(2306).click();
  EXPECT_TRUE(PageControl<QCheckBox>(2306).isChecked());
  EXPECT_FALSE(PageControl<QPushButton>(2303).isEnabled());
  PageControl<QLineEdit>(2302).setText(QStringLiteral("Студия"));
  EXPECT_TRUE(PageControl<QPushButton>(2303).isEnabled());
}

TEST_F(ProfilesTest, ThePageTrimsNamesAsksBeforeOverwritingAndRefusesNamesThatAreNoFileNames) {
  vcam::Attach();
  ASSERT_TRUE(Start());
  SaveAs("Studio");
  ASSERT_EQ(ListedNames(), std::vector<std::string>{"Studio"});
  const std::string badName =
      ErrorText("Невозможно сохранить профиль.", "Имя не задано либо содержит недопустимые символы.");
  const std::string exists = "Профиль с таким именем уже существует, перезаписать?";
  // The cases run in order on one folder, so each list includes the saves before it. "STUDIO"
  // meets "Studio" because the question ignores case; answering yes for "studio" still writes a
  // file of its own, which needs a file system that tells case apart.
  struct Case {
    std::string typed;
    bool yes;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> listed;
  } cases[] = {
      {"  Кадр 1  ", true, {}, {}, {"Studio", "Кадр 1"}},
      {"STUDIO", false, {exists}, {}, {"Studio", "Кадр 1"}},
      {"studio", true, {exists}, {}, {"Studio", "studio", "Кадр 1"}},
      {"Studio", true, {exists}, {}, {"Studio", "studio", "Кадр 1"}},
      {"a:b", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
      {"a\\b", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
      {"a/b", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
      {"..", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
      {".", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
      {"   ", true, {}, {badName}, {"Studio", "studio", "Кадр 1"}},
  };
  for (const Case& c : cases) {
    services_.questions.clear();
    services_.messages.clear();
    services_.yes = c.yes;
    SaveAs(c.typed);
    EXPECT_EQ(services_.questions, c.questions) << c.typed;
    EXPECT_EQ(services_.messages, c.messages) << c.typed;
    EXPECT_EQ(ListedNames(), c.listed) << c.typed;
    // The answer is set to yes even where no question comes, so "  Кадр 1  " counts as saved,
    // while "STUDIO" with a no and "a:b" with its message do not.
    const bool saved = c.messages.empty() && c.yes;
    // A refused save leaves the check box and the name as they were; a save clears both.
    EXPECT_EQ(PageControl<QCheckBox>(2306).isChecked(), !saved) << c.typed;
  }
  // A name used as a path unchecked would have made the folder "a" from "a/b", and blanks trimmed
  // to nothing would have made ".lmp".
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Profiles" / "a"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Profiles" / ".lmp"));
}

TEST_F(ProfilesTest, SelectingShowsTheNameAndDatesDeletingAsksAndTheAutomaticProfileStays) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  ChangeWhiteBalance(*camera);  // the automatic profile
  SaveAs("Studio");
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Studio", "Авто"}));

  Select("Studio");
  EXPECT_EQ(PageControl<QLineEdit>(2302).text(), QStringLiteral("Studio"));
  // The dates depend on when the test runs, so only their form is checked: "07.05.2024 14:26"
  // would match.
  const std::regex date(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)");
  EXPECT_TRUE(std::regex_match(PageControl<QLabel>(1008).text().toStdString(), date));
  EXPECT_TRUE(std::regex_match(PageControl<QLabel>(1009).text().toStdString(), date));
  EXPECT_TRUE(PageControl<QPushButton>(2304).isEnabled());
  EXPECT_TRUE(PageControl<QPushButton>(2305).isEnabled());

  services_.yes = false;
  PageControl<QPushButton>(2305).click();
  EXPECT_EQ(services_.questions.back(), "Вы действительно хотите удалить профиль Studio?");
  EXPECT_TRUE(std::filesystem::exists(ProfilePath("Studio")));

  services_.yes = true;
  Select("Авто");
  PageControl<QPushButton>(2305).click();
  EXPECT_EQ(services_.questions.back(), "Вы действительно хотите удалить профиль Авто?");
  // The refusal comes after the question was answered with yes, and it is the only message of the
  // test so far.
  EXPECT_EQ(services_.messages, std::vector<std::string>{"Невозможно удалить профиль Авто"});
  EXPECT_TRUE(std::filesystem::exists(AutoProfilePath()));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Studio", "Авто"}));

  Select("Studio");
  PageControl<QPushButton>(2305).click();
  EXPECT_FALSE(std::filesystem::exists(ProfilePath("Studio")));
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Авто"});
  // Deleting the selected profile leaves nothing selected, so the date is cleared and deleting is
  // disabled again.
  EXPECT_TRUE(PageControl<QLabel>(1008).text().isEmpty());
  EXPECT_FALSE(PageControl<QPushButton>(2305).isEnabled());
}

TEST_F(ProfilesTest, LoadingANamedProfileRestoresItsSettings) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  app().SavePage()->State().prefix = "Студия";
  const auto studio = ChangeWhiteBalance(*camera);
  SaveAs("Studio");
  app().SavePage()->State().prefix = "Улица";
  // This moves the camera away from the saved value and rewrites only the automatic profile;
  // "Studio" keeps the earlier one.
  ChangeWhiteBalance(*camera);
  Select("Studio");
  PageControl<QPushButton>(2304).click();
  EXPECT_EQ(app().SavePage()->State().prefix, "Студия");
  EXPECT_EQ(camera->PropertyValue(kWhiteBalance), studio);
  EXPECT_TRUE(services_.messages.empty());
}

}  // namespace
}  // namespace lum::test
