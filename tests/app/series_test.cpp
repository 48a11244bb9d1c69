// Automatic series: the countdown and the frames with a clock the test turns, the end of a series and its
// after-series actions, and a real series through the Shoot command.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/series.h"
#include "core/shooting_texts.h"
#include "ui/dlg_save.h"
#include "ui/logind.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

using namespace std::chrono_literals;

class RecordingView : public SeriesView {
 public:
  void ShowValues(std::int32_t framesLeft, std::uint32_t countdown) override {
    shown.push_back(std::to_string(framesLeft) + " " + CountdownText(countdown));
  }
  void End(int result) override { results.push_back(result); }

  std::vector<std::string> shown;
  std::vector<int> results;
};

class SeriesTest : public ::testing::Test {
 protected:
  SeriesTest() { services_.manualTimers = true; }
  // A series whose frames give these results in turn (captured once they run out).
  // clang-format off
  std::unique_ptr<Series> Make(SeriesParameters parameters, std::vector<FrameResult> results = {}) {
    results_ = std::move(results);
    return std::make_unique<Series>(services_, std::move(parameters), [this] {
      ++shots_;
      services_.actions.push_back("shot");
      if (results_.empty()) return FrameResult::kCaptured;
      const FrameResult result = results_.front();
      results_.erase(results_.begin());
      return result;
    }, view_);
  }
  // clang-format on
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(services_.Fire(1000ms)) << "tick " << i;
  }

  RecordingServices services_;
  RecordingView view_;
  std::vector<FrameResult> results_;
  int shots_ = 0;
};

TEST_F(SeriesTest, TwoFramesNinetySecondsApartThenTheActionsInTheirOrder) {
  auto series = Make({.frames = 2,
                      .interval = 90,
                      .openFolder = true,
                      .exitProgram = true,
                      .shutDown = true,
                      .folder = "/home/u/Pictures/2024/05/07"});
  services_.powerOffAllowed = false;  // refused: the computer stays on, the rest goes on
  series->Open();
  EXPECT_EQ(shots_, 1);
  EXPECT_EQ(view_.shown.back(), "1 00:01:30");
  Tick(89);
  EXPECT_EQ(view_.shown.back(), "1 00:00:01");
  EXPECT_EQ(shots_, 1);
  Tick();
  EXPECT_EQ(shots_, 2);
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesDone});
  EXPECT_FALSE(services_.TimerActive(1000ms));
  EXPECT_EQ(services_.actions,
            (std::vector<std::string>{"sleep inhibited: Timed series", "shot", "shot", "power off",
                                      "open /home/u/Pictures/2024/05/07", "quit 0", "sleep allowed"}));
}

TEST_F(SeriesTest, NoFramesCancelAndFailedFramesEndTheSeries) {
  auto none = Make({.frames = 0, .openFolder = true});
  none->Open();
  EXPECT_EQ(shots_, 0);
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesCancelled});
  EXPECT_TRUE(services_.actions.empty());

  struct Case {
    std::vector<FrameResult> results;
    bool cancelInCountdown;
    int shots;
    int result;
    bool actions;
  } cases[] = {
      {{}, true, 1, kSeriesCancelled, false},
      {{FrameResult::kCaptured, FrameResult::kFailed}, false, 2, kSeriesFrameFailed, false},
      // A capture that failed on the last frame still ends the series with its actions; a picture that
      // could not be saved does not.
      {{FrameResult::kCaptured, FrameResult::kCaptured, FrameResult::kFailed}, false, 3, kSeriesFrameFailed, true},
      {{FrameResult::kCaptured, FrameResult::kCaptured, FrameResult::kStopped}, false, 3, kSeriesFrameFailed, false},
      {{FrameResult::kCaptured, FrameResult::kNotSaved}, false, 2, kSeriesFrameFailed, false},
  };
  for (const Case& c : cases) {
    shots_ = 0;
    view_.results.clear();
    services_.actions.clear();
    auto series = Make({.frames = 3, .interval = 0, .openFolder = true, .folder = "/f"}, c.results);
    series->Open();
    if (c.cancelInCountdown) {
      series->Cancel();
    } else {
      while (services_.Fire(0ms)) {
      }
    }
    EXPECT_EQ(shots_, c.shots);
    ASSERT_FALSE(view_.results.empty());
    EXPECT_EQ(view_.results.front(), c.result);
    EXPECT_EQ(std::count(services_.actions.begin(), services_.actions.end(), "open /f"), c.actions ? 1 : 0);
    EXPECT_EQ(services_.actions.back(), c.actions ? "open /f" : "sleep allowed");
    // Only a picture left unsaved is followed by what the series kept.
    const bool unsaved = std::find(c.results.begin(), c.results.end(), FrameResult::kNotSaved) != c.results.end();
    EXPECT_EQ(services_.messages, unsaved ? std::vector<std::string>{text::SeriesStoppedUnsaved(1, "/f")}
                                          : std::vector<std::string>{});
    services_.messages.clear();
  }
}

// Interval 0: each next frame comes at once, with no one-second tick in between.
TEST_F(SeriesTest, ThreeFramesWithoutAPauseShowTheFramesLeftAndNoCountdown) {
  auto series = Make({.frames = 3, .interval = 0});
  series->Open();
  EXPECT_FALSE(services_.TimerActive(1000ms));
  ASSERT_TRUE(services_.Fire(0ms));
  ASSERT_TRUE(services_.Fire(0ms));
  EXPECT_EQ(view_.shown, (std::vector<std::string>{"3 00:00:00", "2 00:00:00", "1 00:00:00", "0 00:00:00"}));
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesDone});
}

TEST(Logind, WithoutASystemBusPowerOffAndTheSleepInhibitorFailCleanly) {
  TempFolder folder;
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (folder.path() / "no-bus").string()).c_str(), 1);
  EXPECT_FALSE(ui::LogindPowerOff());
  EXPECT_EQ(ui::LogindInhibitSleep("Timed series"), nullptr);
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

class SeriesShootTest : public AppTest {};

TEST_F(SeriesShootTest, ShootRunsTheSeriesIntoNumberedFilesAndOpensTheirFolder) {
  vcam::CameraSpec spec;
  for (auto& [value, size] : spec.pictureSizes) size = {320, 240};
  vcam::Attach(spec);
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  services_.messages.clear();
  services_.timerScale = 4;  // ticks of 250 ms
  SavePageState& state = app().SavePage()->State();
  state.folder = (folder_.path() / "series").string();
  state.useSaveDialog = kUnchecked;
  state.autoShoot = kChecked;
  state.frames = 3;
  state.openFolder = kChecked;
  app().SavePage()->Refresh();
  app().MainWindow()->OnCommand(2104);
  for (const char* name : {"Img#0.jpg", "Img#1.jpg", "Img#2.jpg"}) {
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "series" / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "series" / "Img#3.jpg"));
  EXPECT_EQ(services_.actions,
            (std::vector<std::string>{"sleep inhibited: Timed series", "open " + (folder_.path() / "series").string(),
                                      "sleep allowed"}));
  EXPECT_TRUE(services_.messages.empty());
}

}  // namespace
}  // namespace lum::test
