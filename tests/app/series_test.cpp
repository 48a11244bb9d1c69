// Automatic series: the countdown and the frames with a clock the test turns, the end of a series and its
// after-series actions, and a real series through the Shoot command.

#include <gtest/gtest.h>

#include <QTimer>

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
  void ShowWaitingForCamera(std::int32_t framesLeft, std::uint32_t waitLeft) override {
    shown.push_back(std::to_string(framesLeft) + " waits " + CountdownText(waitLeft));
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

// A frame without a camera is taken again once the camera is back, four looks a second, until the wait
// is over; a series told not to wait ends as at a failed frame.
TEST_F(SeriesTest, AFrameWithoutACameraWaitsForItUpToTheTimeOut) {
  using R = FrameResult;
  auto back = Make({.frames = 2, .interval = 0, .openFolder = true, .folder = "/f", .cameraWait = 2},
                   {R::kCaptured, R::kNoCamera, R::kNoCamera, R::kNoCamera});
  back->Open();
  ASSERT_TRUE(services_.Fire(0ms));
  EXPECT_TRUE(back->WaitingForCamera());
  for (int look = 0; look < 3; ++look) ASSERT_TRUE(services_.Fire(250ms)) << look;  // two without a camera
  EXPECT_FALSE(back->WaitingForCamera());
  EXPECT_EQ(shots_, 5);
  EXPECT_EQ(view_.shown, (std::vector<std::string>{"2 00:00:00", "1 00:00:00", "1 waits 00:00:02", "1 waits 00:00:02",
                                                   "1 waits 00:00:02", "0 00:00:00"}));
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesDone});
  EXPECT_EQ(std::count(services_.actions.begin(), services_.actions.end(), "open /f"), 1);
  EXPECT_TRUE(services_.messages.empty());

  shots_ = 0;
  view_.results.clear();
  auto gone = Make({.frames = 3, .interval = 0, .folder = "/f", .cameraWait = 1},
                   {R::kCaptured, R::kNoCamera, R::kNoCamera, R::kNoCamera, R::kNoCamera, R::kNoCamera});
  gone->Open();
  while (services_.Fire(0ms) || services_.Fire(250ms)) {
  }
  EXPECT_EQ(shots_, 6);  // the frame that found no camera and four looks in its second of waiting
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesFrameFailed});
  EXPECT_EQ(services_.messages, std::vector<std::string>{text::SeriesStoppedNoCamera(1, "/f", 1)});
  EXPECT_EQ(services_.messages.front(),
            "Автосъемка остановлена: камера не подключилась за 0 мин 1 с.\nСохранено снимков: 1, в папке /f.");

  shots_ = 0;
  view_.results.clear();
  services_.messages.clear();
  auto once = Make({.frames = 3, .interval = 0, .folder = "/f", .cameraWait = 0}, {R::kNoCamera});
  once->Open();
  EXPECT_EQ(shots_, 1);
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesFrameFailed});
  EXPECT_FALSE(services_.TimerActive(250ms));
  EXPECT_TRUE(services_.messages.empty());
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

// The camera pulled out while the second picture transfers: no box holds the series, which waits for the
// camera, takes that frame again once the same camera is plugged back (and connected by itself), and ends
// as any other.
TEST_F(SeriesShootTest, ACameraPulledOutDuringASeriesIsWaitedForAndTheSeriesGoesOnWhenItIsBack) {
  vcam::CameraSpec spec;
  for (auto& [value, size] : spec.pictureSizes) size = {320, 240};
  auto camera = vcam::Attach(spec);
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  services_.messages.clear();
  services_.timerScale = 4;
  camera->SetDelay(ptp::op::CanonGetPartialObjectEx, 100ms);  // time to pull it out during the transfer
  SavePageState& state = app().SavePage()->State();
  const std::filesystem::path shots = folder_.path() / "series";
  state.folder = shots.string();
  state.useSaveDialog = kUnchecked;
  state.autoShoot = kChecked;
  state.frames = 3;
  state.seconds = 1;
  state.openFolder = kChecked;
  app().SavePage()->Refresh();
  enum class Step { kShooting, kPulledOut, kBack } step = Step::kShooting;
  bool waitedWithoutCamera = false;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    if (step == Step::kShooting && camera->OperationCount(ptp::op::CanonRelease) == 2) {
      camera->Unplug();
      step = Step::kPulledOut;
    } else if (step == Step::kPulledOut && shell().CurrentCamera() == nullptr) {
      waitedWithoutCamera = true;
      camera = vcam::Attach(camera->Spec());  // the same camera: its serial number too
      step = Step::kBack;
    }
  });
  hand.start(5);
  app().MainWindow()->OnCommand(2104);
  EXPECT_EQ(step, Step::kBack);
  EXPECT_TRUE(waitedWithoutCamera);
  for (const char* name : {"Img#0.jpg", "Img#1.jpg", "Img#2.jpg"}) EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(shots / "Img#3.jpg"));
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
  EXPECT_EQ(std::count(services_.actions.begin(), services_.actions.end(), "open " + shots.string()), 1);
  EXPECT_TRUE(camera->SessionOpen());
}

}  // namespace
}  // namespace lum::test
