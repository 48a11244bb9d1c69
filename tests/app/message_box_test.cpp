// The real message boxes are modal and nest an event loop inside the main window's message handler; the
// camera's messages and the live view go on meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

#include "app_fixture.h"
#include "ui/adapters/preview_area.h"
#include "ui/lum_app.h"
#include "ui/lum_dlg.h"
#include "ui/qt_services.h"

namespace lum::test {
namespace {

QMessageBox* OpenMessageBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// Steps that run one after the other from a timer, also inside the nested loops of modal boxes; each
// returns true when it is done. A script that is not done in time closes every box it left open, so that
// the nested loops end and the test fails instead of hanging.
class Script {
 public:
  explicit Script(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      while (step_ < steps_.size() && steps_[step_]()) ++step_;
      if (Done() || std::chrono::steady_clock::now() < giveUp_) return;
      ADD_FAILURE() << "script step " << step_ << " not done in time";
      timer_.stop();
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) box->done(0);
      }
    });
    timer_.start(5);
  }
  bool Done() const { return step_ == steps_.size(); }

 private:
  std::vector<std::function<bool()>> steps_;
  std::size_t step_ = 0;
  const std::chrono::steady_clock::time_point giveUp_ =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  QTimer timer_;
};

TEST(MessageBoxes, TheBatteryWarningIsModalWhileLiveViewGoesOn) {
  TempFolder folder;
  auto camera = vcam::Attach();
  ui::QtServices services;
  Options options;
  options.home = folder.path().string();
  {
    ui::CLUMApp app(services, options);
    ASSERT_TRUE(app.InitInstance());
    ui::PreviewArea* preview = app.MainWindow()->Preview();
    ASSERT_TRUE(WaitFor([&] { return preview->PaintedFrames() >= 1; }));

    QMessageBox* first = nullptr;
    std::uint64_t painted = 0;
    QString firstText;
    QString secondText;
    Script script({
        [&] {
          first = OpenMessageBox();
          if (first == nullptr) return false;
          firstText = first->text();
          painted = preview->PaintedFrames();
          return true;
        },
        // Live view goes on behind the box, and a second warning gets a box of its own on top.
        [&] {
          if (preview->PaintedFrames() < painted + 3) return false;
          camera->SendBatteryStatus(14);
          return true;
        },
        [&] {
          QMessageBox* second = OpenMessageBox();
          if (second == nullptr || second == first) return false;
          secondText = second->text();
          second->button(QMessageBox::Ok)->click();
          return true;
        },
        [&] {
          if (OpenMessageBox() != first) return false;
          first->button(QMessageBox::Ok)->click();
          return true;
        },
    });
    camera->SendBatteryStatus(15);
    ASSERT_TRUE(WaitFor([&] { return script.Done() && OpenMessageBox() == nullptr; }));
    EXPECT_EQ(firstText, QStringLiteral("У камеры садится батарейка.\n Уровень заряда: 15."));
    EXPECT_EQ(secondText, QStringLiteral("У камеры садится батарейка.\n Уровень заряда: 14."));
    app.ExitInstance();
  }
  vcam::UnplugAll();
}

}  // namespace
}  // namespace lum::test
