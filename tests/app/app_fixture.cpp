/*
 * Supplies the working parts behind the shared test set-up: timers, recorded side effects, a
 * scratch folder and the start and stop of the application. RecordingServices hands the program
 * either Qt timers sped up by a factor or manual ones that stand still until Fire runs them.
 * Requests that would reach the desktop are logged as text in one `actions` list, so a test can
 * check their order. AppTest points the program at its scratch folder, and its destructor ends the
 * application before the cameras are unplugged.
 */
#include "app_fixture.h"

#include <QComboBox>
#include <QTimer>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_cameras.h"
#include "ui/adapters/preview_area.h"
#include "ui/dlg_camera.h"
#include "ui/lum_dlg.h"

namespace lum::test {

namespace {

// Owns the state that RecordingServices lists only weakly, so a timer the program has destroyed
// can no longer be fired.
class ManualTimer : public Timer {
 public:
  explicit ManualTimer(std::shared_ptr<ManualTimerState> state) : state_(std::move(state)) {}
  void Start(std::chrono::milliseconds period) override {
    state_->period = period;
    state_->active = true;
  }
  void Stop() override { state_->active = false; }
  bool Active() const override { return state_->active; }

 private:
  std::shared_ptr<ManualTimerState> state_;
};

class ScaledTimer : public Timer {
 public:
  ScaledTimer(std::function<void()> onTimeout, int scale) : scale_(scale) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [onTimeout = std::move(onTimeout)] { onTimeout(); });
  }
  // The division is in whole milliseconds: 1000 ms at scale 50 runs as 20 ms, but a period shorter
  // than the scale becomes 0 and fires whenever the event loop is idle.
  void Start(std::chrono::milliseconds period) override { timer_.start(period / scale_); }
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  int scale_;
};

class RecordedInhibitor : public SleepInhibitor {
 public:
  explicit RecordedInhibitor(std::vector<std::string>& actions) : actions_(actions) {}
  // Writes through a reference into the services' list, so the services must outlive every
  // inhibitor they hand out.
  ~RecordedInhibitor() override { actions_.push_back("sleep allowed"); }

 private:
  std::vector<std::string>& actions_;
};

}  // namespace

std::unique_ptr<Timer> RecordingServices::MakeTimer(std::function<void()> onTimeout) {
  // Clamped to 1 because the scale is a divisor.
  if (!manualTimers) return std::make_unique<ScaledTimer>(std::move(onTimeout), std::max(timerScale, 1));
  auto state = std::make_shared<ManualTimerState>();
  state->onTimeout = std::move(onTimeout);
  manual.push_back(state);
  return std::make_unique<ManualTimer>(state);
}

TrashOutcome RecordingServices::MoveToTrash(const std::string& file) {
  // Logged before the refusal below, so a test sees the attempt even without a trash folder.
  actions.push_back("trash " + file);
  if (trashHome.empty()) return {false, {}, "no trash in this test"};
  TrashPlaces places = TrashPlaces::OfProcess();
  places.dataHome = trashHome;
  return lum::MoveToTrash(file, places);
}

std::unique_ptr<SleepInhibitor> RecordingServices::InhibitSleep(const std::string& why) {
  actions.push_back("sleep inhibited: " + why);
  return std::make_unique<RecordedInhibitor>(actions);
}

// Runs the first match in creation order. The timer stays active unless its callback stops it.
// Returning straight after the callback matters: it may make timers, which grows `manual` and
// would invalidate this loop.
bool RecordingServices::Fire(std::chrono::milliseconds period) {
  for (const auto& weak : manual) {
    const std::shared_ptr<ManualTimerState> state = weak.lock();
    if (state && state->active && state->period == period) {
      const auto onTimeout = state->onTimeout;  // the timer may go while it runs
      onTimeout();
      return true;
    }
  }
  return false;
}

bool RecordingServices::TimerActive(std::chrono::milliseconds period) const {
  for (const auto& weak : manual) {
    const std::shared_ptr<ManualTimerState> state = weak.lock();
    if (state && state->active && state->period == period) return true;
  }
  return false;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lum-app-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have made the folder read-only, and then its entries could not be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A missing file reads as an empty string, the same as an empty one.
std::string TempFolder::Read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

AppTest::~AppTest() {
  Stop();
  testcams::UnplugAll();
}

bool AppTest::Start() {
  options_.home = folder_.path().string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  return app_->InitInstance();
}

// Does nothing the second time, so a test may stop the application itself before the destructor
// does.
void AppTest::Stop() {
  if (!app_) return;
  app_->ExitInstance();
  app_.reset();
}

QWidget* AppTest::MainWindow() const { return app_ ? app_->MainWindow() : nullptr; }

QWidget* AppTest::CameraPage() const { return app_ ? app_->CameraPage() : nullptr; }

bool AppTest::PageControlEnabled(int id) const {
  const QWidget* control = Control<QWidget>(CameraPage(), id);
  if (control == nullptr) {
    // Recorded as a failure because false alone would satisfy a test that expects a disabled
    // control.
    ADD_FAILURE() << "no control " << id << " on the camera page";
    return false;
  }
  return control->isEnabled();
}

std::vector<std::string> AppTest::Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

// Needs a started application. The count is cumulative, so to wait for new frames add them to the
// current count.
bool AppTest::WaitForPaintedFrames(std::uint64_t frames) {
  ui::PreviewArea* preview = app_->MainWindow()->Preview();
  return WaitFor([&] { return preview->PaintedFrames() >= frames; });
}

}  // namespace lum::test
