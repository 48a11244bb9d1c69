// A camera that stops answering while LUM works with it (its firmware hangs; it stays on the bus): the
// window goes on answering, the camera is given up once, and the preview says so.
//
// "The window stood still" is measured by a timer of the window's own event loop: the longest time
// between two of its ticks.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "app_fixture.h"
#include "camera/camera.h"
#include "core/capture_controller.h"
#include "core/resource_ids.h"
#include "ptp/codes.h"
#include "support/test_cameras.h"
#include "ui/adapters/preview_area.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

using namespace std::chrono_literals;

// The longest the user-interface thread may be held by a camera that stopped answering: the time-out of
// an operation answered at once and its cancellation, with room for a slow machine.
constexpr auto kLongestStandstill = 2500ms;

class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max<qint64>(longest_, clock_.restart());
    });
    clock_.start();
    timer_.start();
  }
  void Reset() {
    longest_ = 0;
    clock_.restart();
  }
  // The longest standstill so far, also recorded in the test's report under `what`.
  std::chrono::milliseconds Longest(const char* what) {
    longest_ = std::max<qint64>(longest_, clock_.elapsed());
    testing::Test::RecordProperty(what, static_cast<int>(longest_));
    return std::chrono::milliseconds(longest_);
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

class SilentCameraTest : public AppTest {
 protected:
  void StartWithCamera() {
    vcam::CameraSpec spec;
    for (auto& [value, size] : spec.pictureSizes) size = {640, 480};
    camera_ = testcams::Attach(spec);
    ASSERT_TRUE(Start());
    ASSERT_NE(shell().CurrentCamera(), nullptr);
    ASSERT_TRUE(WaitForPaintedFrames(2));
    services_.messages.clear();
  }
  QString Status() const { return app_->MainWindow()->Preview()->StatusText(); }
  // Waits, with the window's loop running, until the program has given the camera up and says so.
  bool WaitUntilGivenUp() {
    return WaitFor([&] { return !shell().CurrentCamera()->IsValid() && !Status().isEmpty(); });
  }
  // Ends the program and tells how long that took.
  std::chrono::milliseconds TimedStop() {
    const auto started = std::chrono::steady_clock::now();
    Stop();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("exit_ms", static_cast<int>(took.count()));
    return took;
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
};

const QString kNotAnswering = QString::fromUtf8("Камера не отвечает: ");

TEST_F(SilentCameraTest, AControlChangedOnASilentCameraHoldsTheWindowAMomentAndTheCameraIsGivenUpOnce) {
  StartWithCamera();
  auto* combo = Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo);
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->count(), 2);
  camera_->FreezeAt(ptp::op::SetDevicePropValue);
  StallProbe probe;
  const int chosen = combo->currentIndex() == 0 ? 1 : 0;
  QTimer::singleShot(0, combo, [combo, chosen] {
    combo->setCurrentIndex(chosen);
    emit combo->activated(chosen);
  });
  ASSERT_TRUE(WaitUntilGivenUp());
  EXPECT_LT(probe.Longest("standstill_ms"), kLongestStandstill);
  EXPECT_TRUE(Status().startsWith(kNotAnswering)) << Status().toStdString();
  EXPECT_TRUE(Status().contains(QString::fromUtf16(shell().CurrentCamera()->Name()))) << Status().toStdString();
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(app_->MainWindow()->ZoomSlider()->isEnabled());
  EXPECT_TRUE(services_.messages.empty());  // said over the picture, not in a box

  // Every later call fails at once: a second change, the device report, the exit.
  probe.Reset();
  combo->setCurrentIndex(1 - chosen);
  emit combo->activated(1 - chosen);
  app_->MainWindow()->OnCommand(id::kCommandDeviceReport);
  EXPECT_LT(probe.Longest("standstill_after_ms"), 300ms);
  EXPECT_LT(TimedStop(), 1000ms);
}

TEST_F(SilentCameraTest, AShotOnACameraThatHangsInTheReleaseKeepsTheWindowAnsweringAndEndsQuickly) {
  StartWithCamera();
  SavePageState& state = app_->SavePage()->State();
  state.folder = (folder_.path() / "shots").string();
  state.useSaveDialog = kUnchecked;
  app_->SavePage()->Refresh();
  services_.timerScale = 20;  // the progress window's 10-second time-out in half a second
  camera_->FreezeAt(ptp::op::CanonRelease);
  StallProbe probe;
  app_->MainWindow()->OnCommand(id::kShootButton);  // returns when the progress window has ended
  EXPECT_LT(probe.Longest("standstill_ms"), 1000ms);
  EXPECT_EQ(services_.messages, std::vector<std::string>{"Не удалось сделать снимок.\nПроверьте соединение с камерой"});
  // The release still waits for the camera: the exit does not wait for it.
  EXPECT_LT(TimedStop(), 2000ms);
}

TEST_F(SilentCameraTest, LiveViewFindsTheSilenceWithoutAnyoneAskingAndThePreviewSaysSo) {
  StartWithCamera();
  StallProbe probe;
  camera_->Freeze(true);
  ASSERT_TRUE(WaitUntilGivenUp());
  EXPECT_LT(probe.Longest("standstill_ms"), 300ms);  // the live-view thread met the silence, not the window
  EXPECT_TRUE(Status().startsWith(kNotAnswering)) << Status().toStdString();
  EXPECT_LT(TimedStop(), 1000ms);
}

}  // namespace
}  // namespace lum::test
