// The save page: its rules over the state (enabling, the up-down arithmetic, the interval, the series
// parameters) and the Qt page that shows the state.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app_fixture.h"
#include "core/resource_ids.h"
#include "core/save_page_state.h"
#include "ui/dlg_save.h"
#include "ui/up_down.h"

namespace lum::test {
namespace {

// Checks the save page at two levels. The rules are plain functions over a SavePageState and are
// tested first, without any widget: which controls are enabled, how stepping carries between the
// time fields, and when a series may start. The fixture further down then builds the real Qt page
// on recording services and a fixed clock, clicks its controls by number and reads back the
// preview, the enabling and the state. Check states are numbers throughout, where 2, the
// indeterminate state, counts as checked.
TEST(SavePageRules, EnablingFollowsTheSaveDialogTheSeriesAndShutDown) {
  // clang-format off
  struct Case {
    int useSaveDialog, autoShoot, dateInFile, shutDown;
    SavePageEnabling expected;
  } cases[] = {
      {1, 0, 0, 0, {false, false, false, false, false}},
      {1, 1, 0, 0, {false, false, false, false, false}},  // a loaded 2419 without 2417 clear is no series
      {0, 0, 0, 0, {true, true, false, false, false}},
      {0, 0, 1, 0, {true, false, false, false, false}},   // date in the file name: "разделить" is off
      {0, 1, 0, 0, {true, true, true, true, true}},
      {0, 1, 0, 1, {true, true, true, true, false}},      // shut down: open and exit disabled
      {0, 2, 0, 2, {true, true, true, true, false}},      // indeterminate counts as checked
  };
  // clang-format on
  for (const Case& c : cases) {
    SavePageState state;
    state.useSaveDialog = c.useSaveDialog;
    state.autoShoot = c.autoShoot;
    state.dateInFile = c.dateInFile;
    state.shutDown = c.shutDown;
    EXPECT_EQ(EnablingOf(state), c.expected) << c.useSaveDialog << c.autoShoot << c.dateInFile << c.shutDown;
  }
}

TEST(SavePageRules, UpDownStepsAndNormalization) {
  // Tells which of the four step functions a case calls; the other fields must come out as the
  // carry leaves them.
  enum Field { kFrames, kHours, kMinutes, kSeconds };
  // clang-format off
  struct Case {
    // The time is carried as one interval. Stepping 0:75:00 up by a second gives 4500 + 1 = 4501
    // seconds, shown as 1:15:01, and 1:00:00 down by a second gives 0:59:59. A step that would go
    // below zero changes nothing.
    int frames, hours, minutes, seconds;
    Field field;
    bool up;
    int wantFrames, wantHours, wantMinutes, wantSeconds;
  } cases[] = {
      {1, 0, 0, 0, kFrames, false, 1, 0, 0, 0},       // never below 1 by stepping
      {0, 0, 0, 0, kFrames, false, 0, 0, 0, 0},       // typed 0 stays 0
      {5, 0, 0, 0, kFrames, true, 6, 0, 0, 0},
      {1, 99, 0, 0, kHours, true, 1, 99, 0, 0},
      {1, 0, 0, 0, kHours, false, 1, 0, 0, 0},
      {1, 0, 59, 0, kMinutes, true, 1, 1, 0, 0},
      {1, 2, 0, 0, kMinutes, false, 1, 1, 59, 0},
      {1, 0, 0, 0, kMinutes, false, 1, 0, 0, 0},
      {1, 0, 1, 0, kSeconds, false, 1, 0, 0, 59},
      {1, 1, 0, 0, kSeconds, false, 1, 0, 59, 59},
      {1, 0, 0, 0, kSeconds, false, 1, 0, 0, 0},
      {1, 99, 59, 59, kSeconds, true, 1, 100, 0, 0},  // the cap comes at the next normalization
      {1, 0, 75, 0, kSeconds, true, 1, 1, 15, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SavePageState state;
    state.frames = c.frames;
    state.hours = c.hours;
    state.minutes = c.minutes;
    state.seconds = c.seconds;
    switch (c.field) {
      case kFrames: StepFrames(state, c.up); break;
      case kHours: StepHours(state, c.up); break;
      case kMinutes: StepMinutes(state, c.up); break;
      case kSeconds: StepSeconds(state, c.up); break;
    }
    // The texts are compared rather than the numbers, because they are what the page shows after a
    // step.
    const std::vector<std::string> texts{state.framesText, state.hoursText, state.minutesText, state.secondsText};
    EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(c.wantFrames), std::to_string(c.wantHours),
                                               std::to_string(c.wantMinutes), std::to_string(c.wantSeconds)}))
        << c.frames << " " << c.hours << ":" << c.minutes << ":" << c.seconds << " field " << c.field << " up " << c.up;
  }
}

TEST(SavePageRules, TypedTextNormalizedIntervalAndSeriesParameters) {
  // The opening state has the save dialog on, so the first attempt to fill the series parameters
  // yields nothing until the marks below are changed.
  SavePageState state = OpeningSaveState("/home/u/Pictures/");
  SetMinutesText(state, "75");
  SetSecondsText(state, "x");  // not a number: 0
  SetFramesText(state, "0");
  EXPECT_EQ(state.minutes, 75);
  EXPECT_EQ(state.seconds, 0);
  // Only with the save dialog off and automatic shooting on.
  EXPECT_FALSE(FillSeriesParameters(state, "/home/u/Pictures/2024/05/07/Img.jpg"));
  state.useSaveDialog = kUnchecked;
  state.autoShoot = kChecked;
  state.openFolder = kChecked;
  state.doNothing = kChecked;
  // 75 minutes make 75 * 60 = 4500 seconds. The typed frame count of 0 is handed on unchanged, and
  // the folder is the file's path without its last part.
  const std::optional<SeriesParameters> series = FillSeriesParameters(state, "/home/u/Pictures/2024/05/07/Img.jpg");
  ASSERT_TRUE(series);
  EXPECT_EQ(series->interval, 4500u);
  EXPECT_EQ(series->frames, 0);
  EXPECT_EQ(series->folder, "/home/u/Pictures/2024/05/07");
  EXPECT_TRUE(series->openFolder && series->doNothing && !series->exitProgram && !series->shutDown);
  EXPECT_EQ(state.hours, 1);           // the fields are normalized...
  EXPECT_EQ(state.minutesText, "75");  // ...their texts are not
  // A file directly in the root keeps the slash as its folder; cutting at the last slash would
  // otherwise leave an empty path.
  EXPECT_EQ(FolderPart("/Img.jpg"), "/");

  // 100 hours are cut to 99, and 99 * 3600 = 356400 seconds.
  std::int32_t hours = 100, minutes = 0, seconds = 0;
  EXPECT_EQ(NormalizeInterval(hours, minutes, seconds), 356400u);
  hours = -1;  // compared unsigned: above 99
  EXPECT_EQ(NormalizeInterval(hours, minutes, seconds), 356400u);
  // 90 seconds are one minute and 30 seconds; the second value is the longest interval that
  // normalization allows.
  EXPECT_EQ(CountdownText(90), "00:01:30");
  EXPECT_EQ(CountdownText(356400), "99:00:00");
  for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{
           {"", 0}, {"12", 12}, {" 7x", 7}, {"-3", -3}, {"99999999999", 2147483647}, {"abc", 0}}) {
    // Leading blanks and a sign are accepted, reading stops at the first other character, text
    // without digits gives 0, and a number too large for an int ends at 2147483647.
    EXPECT_EQ(ParseNumber(text), value) << text;
  }
  // An entry of the list maps to itself and a bare extension to its entry; an unknown format gives
  // no value instead of a default.
  EXPECT_EQ(FormatEntryFor("BMP(*.bmp)"), "BMP(*.bmp)");
  EXPECT_EQ(FormatEntryFor("jpg"), "JPG(*.jpg)");
  EXPECT_EQ(FormatEntryFor("PNG"), std::nullopt);
}

// One page per test, driven without being shown. Controls are found by their object name, which is
// their number as text.
class SavePageTest : public ::testing::Test {
 protected:
  template <typename Widget>
  Widget* Get(int id) {
    // Gives null when the number is missing or belongs to another widget type; the callers use the
    // pointer unchecked.
    return page_.findChild<Widget*>(QString::number(id));
  }
  void Click(int id) { Get<QAbstractButton>(id)->click(); }
  std::string Preview() { return Get<QLineEdit>(2401)->text().toStdString(); }

  // Declared before the page, which takes it by reference: members are built in this order and
  // destroyed in reverse, so the services outlive the page.
  RecordingServices services_;
  // The clock stands at 12:00 UTC on 7 May 2024, so the previews below contain 2024 and 07 on
  // whatever day the tests run.
  ui::DlgSave page_{services_, nullptr, "/home/u/Pictures/", FileNamer([] { return std::time_t{1715083200}; })};
};

TEST_F(SavePageTest, OpensWithTheSaveDialogOnAndTheNamingAndSeriesControlsOff) {
  EXPECT_TRUE(Get<QCheckBox>(2417)->isChecked());
  EXPECT_TRUE(Get<QRadioButton>(2421)->isChecked());
  EXPECT_FALSE(Get<QRadioButton>(2420)->isChecked());
  EXPECT_EQ(Get<QLineEdit>(2402)->text(), QStringLiteral("Img"));
  EXPECT_EQ(Get<QComboBox>(2407)->currentText(), QStringLiteral("JPG(*.jpg)"));
  EXPECT_EQ(Preview(), "/home/u/Pictures/Img.jpg");
  EXPECT_EQ(Get<QLineEdit>(2404)->text(), QStringLiteral("1"));
  for (const int id :
       {2401, 2412, 2402, 2407, 2413, 2414, 2415, 2418, 2419, 2420, 2421, 2404, 2408, 1010, 1011, 1012}) {
    EXPECT_FALSE(Get<QWidget>(id)->isEnabled()) << id;
  }
  // isHidden is asked because the page is never shown: isVisible would be false for every control
  // on it.
  EXPECT_TRUE(Get<QWidget>(1013)->isHidden());
}

TEST_F(SavePageTest, ClicksChangeTheStateThePreviewAndTheEnabling) {
  Click(2417);
  EXPECT_TRUE(Get<QWidget>(2412)->isEnabled());
  Click(2419);
  EXPECT_TRUE(Get<QWidget>(2404)->isEnabled());
  Click(2417);  // either direction switches automatic shooting off
  EXPECT_FALSE(Get<QCheckBox>(2419)->isChecked());
  // The click before this one turned the save dialog on again, so it is switched off and the
  // series armed anew for the steps that follow.
  Click(2417);
  Click(2419);
  // Marked before shutting down is chosen, to show later that the mark stays while the control is
  // disabled.
  Click(1012);
  services_.yes = false;
  Click(1010);  // "No": not checked
  EXPECT_EQ(services_.questions,
            std::vector<std::string>{"Вы уверены, что хотите выключить компьютер после завершения автосъемки?"});
  EXPECT_FALSE(Get<QCheckBox>(1010)->isChecked());
  services_.yes = true;
  Click(1010);
  EXPECT_TRUE(Get<QCheckBox>(1010)->isChecked());
  EXPECT_FALSE(Get<QWidget>(1012)->isEnabled());
  EXPECT_TRUE(Get<QCheckBox>(1012)->isChecked());  // keeps its mark

  // Day, year and the split into folders are switched on one after another, which puts the year
  // folder above the day folder: 2024/07.
  Click(2415);
  Click(2413);
  Click(2418);
  EXPECT_EQ(Preview(), "/home/u/Pictures/2024/07/Img.jpg");
  // The date moves from the folders into the file name, where the day comes first, Img07_2024, and
  // splitting no longer applies.
  Click(2420);
  EXPECT_FALSE(Get<QWidget>(2418)->isEnabled());
  Get<QComboBox>(2407)->setCurrentIndex(1);
  // The signal is sent by hand, since setCurrentIndex alone does not count as a user's choice.
  Get<QComboBox>(2407)->activated(1);
  EXPECT_EQ(Preview(), "/home/u/Pictures/Img07_2024.bmp");

  Get<ui::UpDown>(2411)->Step(false);  // 0 minutes, 0 hours: nothing
  Get<ui::UpDown>(2409)->Step(true);
  EXPECT_EQ(Get<QLineEdit>(2405)->text(), QStringLiteral("1"));
  // Typing is imitated by its signal alone. The state takes 75 as it is; carrying it into hours
  // waits for a normalization.
  Get<QLineEdit>(2406)->textEdited(QStringLiteral("75"));
  EXPECT_EQ(page_.State().minutes, 75);

  services_.chosenFolder = "/media/card";
  Click(2412);
  // Each request is recorded as the folder the dialog opens in, a bar and its title; it opens in
  // the current folder.
  EXPECT_EQ(services_.folderRequests,
            std::vector<std::string>{"/home/u/Pictures/|Выберите папку для хранения снимков."});
  EXPECT_EQ(Preview(), "/media/card/Img07_2024.bmp");
  services_.chosenFolder.reset();  // Cancel keeps the folder
  Click(2412);
  EXPECT_EQ(Preview(), "/media/card/Img07_2024.bmp");
}

// The counter's digits and the date's order: the next picture's whole name shown at once, the choice kept
// in the user's settings for the next start, and kept by the page when a profile (which has none) loads.
TEST_F(SavePageTest, TheNamingOptionsShowTheNextNameAndStayTheUsersOwn) {
  EXPECT_EQ(Get<QLineEdit>(id::kNextFileEdit)->text(), QStringLiteral("/home/u/Pictures/Img#0.jpg"));
  Click(2417);
  Click(2420);
  Click(2415);
  Click(2413);
  auto* digits = Get<QComboBox>(id::kCounterDigitsCombo);
  auto* order = Get<QComboBox>(id::kDateOrderCombo);
  EXPECT_EQ(digits->currentText().toStdString(), "авто");
  EXPECT_EQ(order->currentText().toStdString(), "день_месяц_год");
  EXPECT_EQ(Get<QLineEdit>(id::kNextFileEdit)->text(), QStringLiteral("/home/u/Pictures/Img07_2024#0.jpg"));
  digits->setCurrentIndex(digits->findText(QStringLiteral("4")));
  digits->activated(digits->currentIndex());
  order->setCurrentIndex(1);
  order->activated(1);
  EXPECT_EQ(Get<QLineEdit>(id::kNextFileEdit)->text(), QStringLiteral("/home/u/Pictures/Img2024_07#0000.jpg"));
  EXPECT_EQ(Preview(), "/home/u/Pictures/Img2024_07.jpg");
  EXPECT_EQ(services_.settings.values,
            (std::map<std::string, std::string>{{"Naming/CounterWidth", "4"}, {"Naming/DateOrder", "ymd"}}));

  const NamingOptions chosen{4, DateOrder::kYearFirst};
  page_.LoadState(OpeningSaveState("/data/photos"));
  EXPECT_EQ(page_.State().naming, chosen);
  ui::DlgSave next(services_, nullptr, "/home/u/Pictures/");
  EXPECT_EQ(next.State().naming, chosen);
  EXPECT_EQ(next.findChild<QComboBox*>(QString::number(id::kCounterDigitsCombo))->currentText(), QStringLiteral("4"));
}

// Bracketing is a series' option: its controls follow the series check box, and what is chosen is the
// user's own, as the naming options are.
TEST_F(SavePageTest, TheBracketingOptionFollowsTheSeriesAndStaysTheUsersOwn) {
  auto* bracket = Get<QCheckBox>(id::kBracketingCheck);
  auto* frames = Get<QComboBox>(id::kBracketingFramesCombo);
  auto* step = Get<QComboBox>(id::kBracketingStepCombo);
  EXPECT_FALSE(bracket->isEnabled());
  Click(2417);  // no save dialog
  Click(2419);  // a series
  EXPECT_TRUE(bracket->isEnabled());
  EXPECT_FALSE(frames->isEnabled());
  bracket->click();
  EXPECT_TRUE(frames->isEnabled() && step->isEnabled());
  EXPECT_EQ(step->currentText().toStdString(), "1 EV");
  frames->setCurrentIndex(1);
  frames->activated(1);
  step->setCurrentIndex(1);
  step->activated(1);
  const BracketingOptions chosen{true, 5, 2};
  EXPECT_EQ(page_.State().bracketing, chosen);
  EXPECT_EQ(step->currentText().toStdString(), "2/3 EV");
  page_.LoadState(OpeningSaveState("/data/photos"));
  EXPECT_EQ(page_.State().bracketing, chosen);
  EXPECT_FALSE(bracket->isEnabled());  // the loaded page has no series
  ui::DlgSave next(services_, nullptr, "/home/u/Pictures/");
  EXPECT_EQ(next.State().bracketing, chosen);
}

// A loaded series is shown armed with its frames and interval; with the save dialog on it is switched off.
TEST_F(SavePageTest, ALoadedStateKeepsItsSeriesUnlessTheSaveDialogIsOn) {
  // The folder is given without a closing slash here, and the preview at the end still joins its
  // parts correctly.
  SavePageState stored = OpeningSaveState("/data/photos");
  stored.useSaveDialog = kChecked;
  stored.autoShoot = kChecked;
  page_.LoadState(stored);
  EXPECT_FALSE(Get<QCheckBox>(2419)->isChecked());

  stored.useSaveDialog = kUnchecked;
  stored.autoShoot = kChecked;
  stored.format = "BMP(*.bmp)";
  // Loading normalizes the interval: 75 minutes become 1 hour and 15 minutes, so the minutes field
  // shows 15.
  stored.minutes = 75;
  stored.year = 2;  // indeterminate, as a profile may hold it
  page_.LoadState(stored);
  EXPECT_TRUE(Get<QCheckBox>(2419)->isChecked());
  EXPECT_EQ(Get<QCheckBox>(2413)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(Get<QLineEdit>(2403)->text(), QStringLiteral("1"));
  EXPECT_EQ(Get<QLineEdit>(2406)->text(), QStringLiteral("15"));
  // The indeterminate year counts as checked and adds its folder, while the state loaded with it
  // also sets the extension to bmp.
  EXPECT_EQ(Preview(), "/data/photos/2024/Img.bmp");
  EXPECT_TRUE(page_.State().restartNumbering);
}

}  // namespace
}  // namespace lum::test
