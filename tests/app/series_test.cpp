// Automatic series: the countdown and the frames with a clock the test turns, the end of a series and its
// after-series actions, a real series through the Shoot command, and the series window among the others:
// it holds their input, while the main window's close from the window system still asks to stop it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTimer>

#include "app_fixture.h"
#include "catalog/properties.h"
#include "core/exif_summary.h"
#include "core/series.h"
#include "core/shooting_texts.h"
#include "ui/dlg_auto_save.h"
#include "ui/dlg_props.h"
#include "ui/dlg_save.h"
#include "ui/file_writer.h"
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

// The shooting callback captures the fixture, so a series made here must not outlive it.
class SeriesTest : public ::testing::Test {
 protected:
  SeriesTest() { services_.manualTimers = true; }
  // A series whose frames give these results in turn (captured once they run out).
  // clang-format off
  std::unique_ptr<Series> Make(SeriesParameters parameters, std::vector<FrameResult> results = {}) {
    // The callback reads this list at each shot, so a second Make also changes what an earlier
    // series would get. Run one series at a time.
    results_ = std::move(results);
    return std::make_unique<Series>(services_, std::move(parameters), [this] {
      ++shots_;
      // The shot goes into the services' own list so that its place among the sleep and
      // after-series entries can be checked.
      services_.actions.push_back("shot");
      if (results_.empty()) return FrameResult::kCaptured;
      const FrameResult result = results_.front();
      results_.erase(results_.begin());
      return result;
    }, view_);
  }
  // clang-format on
  void Tick(int times = 1) {
    // ASSERT_TRUE returns from Tick only; the test that called it goes on to its own checks.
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
  // The countdown starts at 90, so 89 ticks leave 1 second and still one shot; the 90th tick takes
  // the second frame and ends the series.
  Tick(89);
  EXPECT_EQ(view_.shown.back(), "1 00:00:01");
  EXPECT_EQ(shots_, 1);
  Tick();
  EXPECT_EQ(shots_, 2);
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesDone});
  EXPECT_FALSE(services_.TimerActive(1000ms));
  // Power off is asked for before the folder opens and the program quits, and its refusal stops
  // neither of them.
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

// While the user is asked whether to stop, the countdown stands still; a stop asked for during a frame
// keeps that frame's picture and runs nothing after it.
TEST_F(SeriesTest, AHeldSeriesStandsStillAndOneStoppedDuringAFrameEndsWithIt) {
  auto series = Make({.frames = 3, .interval = 2, .openFolder = true, .folder = "/f"});
  series->Open();
  series->Hold();
  Tick();
  EXPECT_FALSE(services_.TimerActive(1000ms));
  EXPECT_EQ(series->Countdown(), 2u);
  series->Resume();
  Tick(2);
  EXPECT_EQ(shots_, 2);

  std::unique_ptr<Series> stopped;
  // clang-format off
  stopped = std::make_unique<Series>(services_, SeriesParameters{.frames = 2, .openFolder = true, .folder = "/f"}, [&] {
    stopped->Cancel();  // as the series window does when told to stop during the frame
    return FrameResult::kCaptured;
  }, view_);
  // clang-format on
  view_.results.clear();
  services_.actions.clear();
  stopped->Open();
  EXPECT_EQ(view_.results, std::vector<int>{kSeriesCancelled});
  EXPECT_FALSE(services_.TimerActive(0ms));
  EXPECT_EQ(std::count(services_.actions.begin(), services_.actions.end(), "open /f"), 0);
}

TEST(Logind, WithoutASystemBusPowerOffAndTheSleepInhibitorFailCleanly) {
  // The bus address points into this new, empty folder, where nothing listens. The calls therefore
  // cannot reach the real system bus and switch off the computer that runs the tests.
  TempFolder folder;
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (folder.path() / "no-bus").string()).c_str(), 1);
  EXPECT_FALSE(ui::LogindPowerOff());
  EXPECT_EQ(ui::LogindInhibitSleep("Timed series"), nullptr);
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

class SeriesShootTest : public AppTest {};

TEST_F(SeriesShootTest, ShootRunsTheSeriesIntoNumberedFilesAndOpensTheirFolder) {
  vcam::CameraSpec spec;
  // The loop binds by reference, so this changes the specification itself; small pictures keep the
  // three transfers short.
  for (auto& [value, size] : spec.pictureSizes) size = {320, 240};
  // The camera is attached before the start so that the program already has a current camera when
  // the series begins.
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
  // The command comes back only when the series is over, which is why the files are checked next
  // without waiting.
  app().MainWindow()->OnCommand(2104);
  for (const char* name : {"Img#0.jpg", "Img#1.jpg", "Img#2.jpg"}) {
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "series" / name)) << name;
  }
  // Numbering starts at 0, so three frames end at 2; a file numbered 3 would mean one shot too
  // many.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "series" / "Img#3.jpg"));
  EXPECT_EQ(services_.actions,
            (std::vector<std::string>{"sleep inhibited: Timed series", "open " + (folder_.path() / "series").string(),
                                      "sleep allowed"}));
  EXPECT_TRUE(services_.messages.empty());
}

// A series of two frames, each a bracket of 3 at 1 EV around +1/3 EV: six pictures, a bracket's three under
// one number; the camera is at the user's compensation again at the end. A step the camera cannot reach is
// refused before any picture, and a value the camera refuses ends the series with the user's value kept.
TEST_F(SeriesShootTest, BracketedFramesTakeEachStepUnderOneNumberAndSetTheCompensationBack) {
  vcam::CameraSpec spec;
  for (auto& [value, size] : spec.pictureSizes) size = {320, 240};
  auto camera = vcam::Attach(spec);
  ASSERT_TRUE(camera->ChangeProperty(catalog::prop::ExposureComp, 0x15));  // +1/3 EV
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  services_.messages.clear();
  services_.timerScale = 4;
  SavePageState& state = app().SavePage()->State();
  const std::filesystem::path shots = folder_.path() / "series";
  state.folder = shots.string();
  state.useSaveDialog = kUnchecked;
  state.autoShoot = kChecked;
  state.frames = 2;
  state.bracketing = {.on = true, .frames = 3, .stepThirds = 3};
  app().SavePage()->Refresh();
  app().MainWindow()->OnCommand(2104);
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
  // Each picture's Exif states the bias it was taken at, in thirds: +1/3, -2/3, +4/3.
  const std::pair<const char*, std::int64_t> taken[] = {{"Img#0_0EV.jpg", 1},  {"Img#0_-1EV.jpg", -2},
                                                        {"Img#0_+1EV.jpg", 4}, {"Img#1_0EV.jpg", 1},
                                                        {"Img#1_-1EV.jpg", -2}, {"Img#1_+1EV.jpg", 4}};
  for (const auto& [name, thirds] : taken) {
    std::ifstream file(shots / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<ExposureFields> fields = ReadExposureFields(bytes);
    ASSERT_TRUE(fields && fields->exposureBias) << name;
    EXPECT_EQ(fields->exposureBias->numerator * 3, thirds * fields->exposureBias->denominator) << name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), {}), 6);
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonRelease), 6);
  EXPECT_EQ(camera->PropertyValue(catalog::prop::ExposureComp), 0x15);

  // +2 EV of a camera at +1/3 is beyond its +2: told, and nothing taken.
  state.bracketing.stepThirds = 6;
  app().MainWindow()->OnCommand(2104);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_NE(services_.messages[0].find("+2 1/3 EV"), std::string::npos) << services_.messages[0];
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonRelease), 6);

  // The camera refuses the bracket's first new value: the user's own frame is taken, then the series ends.
  services_.messages.clear();
  state.bracketing.stepThirds = 1;
  camera->InjectResponse(ptp::op::SetDevicePropValue, ptp::rc::InvalidDevicePropValue);
  app().MainWindow()->OnCommand(2104);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_NE(services_.messages[0].find("Камера не приняла экспокоррекцию 0 EV"), std::string::npos)
      << services_.messages[0];
  EXPECT_TRUE(std::filesystem::exists(shots / "Img#2_0EV.jpg"));
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonRelease), 7);
  EXPECT_EQ(camera->PropertyValue(catalog::prop::ExposureComp), 0x15);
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
      ui::DlgAutoSave* series = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* open = dynamic_cast<ui::DlgAutoSave*>(window); open != nullptr && open->isVisible()) series = open;
      }
      if (series == nullptr || !series->GetSeries().WaitingForCamera()) return;
      waitedWithoutCamera = series->findChild<QLabel*>(QStringLiteral("2504"))->text() == "Камера отключена, ожидание" &&
                            series->CountdownEdit()->text() == "00:05:00";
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

// A series of the program, a minute between its frames, opening its folder when it is done; the test acts
// on the windows at chosen moments of it.
class SeriesWindowTest : public AppTest {
 protected:
  struct Step {
    std::function<bool(ui::DlgAutoSave&)> when;
    std::function<void(ui::DlgAutoSave&)> act;
  };

  SeriesWindowTest() {
    vcam::CameraSpec spec;
    for (auto& [value, size] : spec.pictureSizes) size = {320, 240};
    vcam::Attach(spec);
  }

  void SetUpSeries(int frames) {
    frames_ = frames;
    SavePageState& state = app().SavePage()->State();
    state.folder = (folder_.path() / "series").string();
    state.useSaveDialog = kUnchecked;
    state.autoShoot = kChecked;
    state.frames = frames;
    state.minutes = 1;
    state.openFolder = kChecked;
    app().SavePage()->Refresh();
  }
  std::filesystem::path Picture(int number) const {
    return folder_.path() / "series" / ("Img#" + std::to_string(number) + ".jpg");
  }
  // The windows of a kind among the dialogs a window owns (neither kind has a meta-object of its own).
  template <typename Window>
  static std::vector<Window*> Owned(const QWidget* owner) {
    std::vector<Window*> found;
    if (owner == nullptr) return found;
    for (QDialog* dialog : owner->findChildren<QDialog*>()) {
      if (auto* window = dynamic_cast<Window*>(dialog)) found.push_back(window);
    }
    return found;
  }
  ui::DlgAutoSave* SeriesWindow() const {
    const auto found = Owned<ui::DlgAutoSave>(MainWindow());
    return found.empty() ? nullptr : found.front();
  }
  // The progress window of a frame, while it shows.
  ui::FileWriter* FrameWindow() const {
    for (ui::FileWriter* frame : Owned<ui::FileWriter>(SeriesWindow())) {
      if (frame->isVisible()) return frame;
    }
    return nullptr;
  }
  // Moments of the series.
  Step DuringTheFirstFrame(std::function<void(ui::DlgAutoSave&)> act) {
    return {[this](ui::DlgAutoSave&) { return FrameWindow() != nullptr; }, std::move(act)};
  }
  Step AfterTheFirstFrame(std::function<void(ui::DlgAutoSave&)> act) {
    return {[this](ui::DlgAutoSave& series) {
              return series.GetSeries().FramesLeft() == frames_ - 1 && FrameWindow() == nullptr;
            },
            std::move(act)};
  }

  // Shoot: the steps run in turn from the series' loops, each once its moment has come. A series that still
  // runs long after is cancelled, so that a failing test ends.
  void Shoot(std::vector<Step> steps) {
    std::size_t next = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      ui::DlgAutoSave* series = SeriesWindow();
      if (series == nullptr || next == steps.size() || !steps[next].when(*series)) return;
      steps[next++].act(*series);
    });
    poll.start(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the series still runs, " << next << " of " << steps.size() << " steps taken";
      for (ui::DlgAutoSave* series : Owned<ui::DlgAutoSave>(MainWindow())) series->GetSeries().Cancel();
    });
    guard.start(kWaitMs);
    app().MainWindow()->OnCommand(2104);
    EXPECT_EQ(next, steps.size());
  }

  // The window system's close request for the main window, as the platform delivers it: a spontaneous close
  // event to its QWindow. Qt drops the platform's request beforehand when a modal window blocks the window,
  // so no window may be modal then.
  void CloseMainWindowAsTheWindowSystemDoes() {
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "the window system's close would be dropped";
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(MainWindow()->windowHandle(), &close);
  }

  int frames_ = 0;
};

TEST_F(SeriesWindowTest, ClosingTheMainWindowAsksAndYesStopsTheSeriesKeepsItsPicturesAndEndsTheRun) {
  options_.home = folder_.path().string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  app_->SetStartedHook([this] {
    QTimer::singleShot(0, MainWindow(), [this] {
      SetUpSeries(3);
      // Written again as the program ends.
      std::filesystem::remove(AutoProfilePath());
      std::filesystem::remove(folder_.path() / "config.ini");
      Shoot({AfterTheFirstFrame([this](ui::DlgAutoSave&) { CloseMainWindowAsTheWindowSystemDoes(); })});
    });
  });
  EXPECT_EQ(app_->Run(), 0);
  EXPECT_EQ(services_.questions, std::vector<std::string>{Tr(text::kStopSeriesAndQuitQuestion)});
  EXPECT_TRUE(std::filesystem::exists(Picture(0)));
  EXPECT_FALSE(std::filesystem::exists(Picture(1)));
  // No after-series action: the folder is not opened.
  EXPECT_EQ(services_.actions, (std::vector<std::string>{"sleep inhibited: Timed series", "sleep allowed"}));
  EXPECT_EQ(app_->MainWindow(), nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.path() / "config.ini"));
  EXPECT_TRUE(std::filesystem::is_regular_file(AutoProfilePath()));
}

TEST_F(SeriesWindowTest, ClosedDuringAFrameTheSeriesEndsWithThatFramesPictureAndThenTheWindowCloses) {
  ASSERT_TRUE(Start());
  SetUpSeries(1);
  QSignalSpy finished(app().MainWindow(), &QDialog::finished);
  Shoot({DuringTheFirstFrame([&](ui::DlgAutoSave& series) {
    CloseMainWindowAsTheWindowSystemDoes();
    EXPECT_FALSE(series.Ended());  // the frame goes on
    EXPECT_EQ(finished.count(), 0);
  })});
  EXPECT_EQ(services_.questions, std::vector<std::string>{Tr(text::kStopSeriesAndQuitQuestion)});
  EXPECT_TRUE(std::filesystem::exists(Picture(0)));
  // The last frame, yet no after-series action: the series was stopped.
  EXPECT_EQ(services_.actions, (std::vector<std::string>{"sleep inhibited: Timed series", "sleep allowed"}));
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(MainWindow()->isVisible());
}

TEST_F(SeriesWindowTest, NoGoesOnEscapeInTheSeriesWindowAsksAndCancelStopsAtOnce) {
  ASSERT_TRUE(Start());
  SetUpSeries(3);
  QSignalSpy finished(app().MainWindow(), &QDialog::finished);
  services_.yes = false;
  Shoot({AfterTheFirstFrame([&](ui::DlgAutoSave& series) {
    CloseMainWindowAsTheWindowSystemDoes();
    QTest::keyClick(&series, Qt::Key_Escape);
    EXPECT_FALSE(series.Ended());
    EXPECT_TRUE(series.isVisible());
    services_.yes = true;
    QTest::keyClick(&series, Qt::Key_Escape);
    EXPECT_TRUE(series.Ended());  // at once, between frames
  })});
  EXPECT_EQ(services_.questions,
            (std::vector<std::string>{Tr(text::kStopSeriesAndQuitQuestion), Tr(text::kStopSeriesQuestion),
                                      Tr(text::kStopSeriesQuestion)}));
  EXPECT_TRUE(std::filesystem::exists(Picture(0)));
  EXPECT_FALSE(std::filesystem::exists(Picture(1)));
  // Escape stopped only the series.
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(MainWindow()->isVisible());

  services_.questions.clear();
  Shoot({AfterTheFirstFrame([](ui::DlgAutoSave& series) {
    QTest::mouseClick(series.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_TRUE(series.Ended());
  })});
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_TRUE(std::filesystem::exists(Picture(1)));
  EXPECT_FALSE(std::filesystem::exists(Picture(2)));
  EXPECT_EQ(finished.count(), 0);
}

// What the user does to the other windows while a series runs, between its frames and during a frame.
TEST_F(SeriesWindowTest, TheSeriesHoldsTheInputOfTheOtherWindows) {
  ASSERT_TRUE(Start());
  SetUpSeries(2);
  ui::CLUMDlg* main = app().MainWindow();
  QSignalSpy finished(main, &QDialog::finished);
  auto keyIn = [](QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    window->activateWindow();  // keys and shortcuts go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, key, modifiers);
  };
  auto* shoot = main->findChild<QPushButton*>(QStringLiteral("2104"));
  const std::vector<std::pair<const char*, std::function<void(ui::DlgAutoSave&)>>> attempts = {
      {"Shoot clicked", [&](ui::DlgAutoSave&) { QTest::mouseClick(shoot, Qt::LeftButton); }},
      {"Space in the main window", [&](ui::DlgAutoSave&) { keyIn(main, Qt::Key_Space); }},
      {"Ctrl+K in the series window", [&](ui::DlgAutoSave& series) { keyIn(&series, Qt::Key_K, Qt::ControlModifier); }},
      {"Ctrl+, in the series window",
       [&](ui::DlgAutoSave& series) { keyIn(&series, Qt::Key_Comma, Qt::ControlModifier); }},
      {"Escape in the main window", [&](ui::DlgAutoSave&) { keyIn(main, Qt::Key_Escape); }},
  };
  auto tryAll = [&](ui::DlgAutoSave& series) {
    for (const auto& [what, attempt] : attempts) {
      const std::vector<std::string> actions = services_.actions;
      const std::vector<std::string> messages = services_.messages;
      attempt(series);
      // No second series (nor a picture of its own, which the camera would refuse while busy).
      EXPECT_EQ(services_.actions, actions) << what;
      EXPECT_EQ(services_.messages, messages) << what;
      EXPECT_FALSE(app().SettingsWindow()->isVisible()) << what;
      app().SettingsWindow()->hide();
      EXPECT_EQ(finished.count(), 0) << what;
      EXPECT_FALSE(series.Ended()) << what;
    }
  };
  services_.messages.clear();
  Shoot({DuringTheFirstFrame([&](ui::DlgAutoSave& series) {
           tryAll(series);
           // The frame's window holds the input of the series window too.
           QTest::mouseClick(series.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
         }),
         AfterTheFirstFrame([&](ui::DlgAutoSave& series) {
           EXPECT_EQ(series.GetSeries().FramesLeft(), 1);  // Cancel was not heard during the frame
           tryAll(series);
           series.GetSeries().Cancel();
         })});
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_TRUE(std::filesystem::exists(Picture(0)));
  EXPECT_FALSE(std::filesystem::exists(Picture(1)));
}

}  // namespace
}  // namespace lum::test
