// The Qt adapters answer the control messages exactly as the reference controls do, run messages from
// workers on the user-interface thread, never take the library's moves for the user's, and let the live
// view draw from its own thread.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "platform/control_conformance.h"
#include "platform/messages.h"
#include "platform/worker_thread.h"
#include "ui/adapters/combo_box_window.h"
#include "ui/adapters/list_box_window.h"
#include "ui/adapters/preview_area.h"
#include "ui/adapters/slider_window.h"
#include "ui/value_slider.h"

namespace lum::test {
namespace {

using platform::SendMessage;

// Fresh widgets with registered adapters for the conformance tables; the widgets go at the end.
template <typename Widget>
class Widgets {
 public:
  HWND Make(const std::function<HWND(Widget*)>& registerWidget) {
    widgets_.push_back(std::make_unique<Widget>());
    return registerWidget(widgets_.back().get());
  }
  Widget& last() { return *widgets_.back(); }

 private:
  std::vector<std::unique_ptr<Widget>> widgets_;
};

TEST(QtAdapters, PassTheConformanceTablesOfTheReferenceControls) {
  {
    Widgets<QComboBox> combos;
    platform::test::CheckComboBoxConformance([&] { return combos.Make(&ui::ComboBoxWindow::Register); });
    EXPECT_EQ(combos.last().count(), 2);
    EXPECT_EQ(combos.last().currentIndex(), -1);
  }
  {
    Widgets<QListWidget> lists;
    platform::test::CheckListBoxConformance([&] { return lists.Make(&ui::ListBoxWindow::Register); });
    EXPECT_EQ(lists.last().currentRow(), 1);
  }
  Widgets<QSlider> sliders;
  platform::test::CheckTrackbarConformance(
      [&] { return sliders.Make([](QSlider* slider) { return ui::SliderWindow::Register(slider); }); });
  // Range -10 to 2, position 1, as the reference ends.
  EXPECT_EQ(sliders.last().minimum(), -10);
  EXPECT_EQ(sliders.last().maximum(), 2);
  EXPECT_EQ(sliders.last().value(), 1);
}

TEST(QtAdapters, CrossedTrackbarEndsKeepTheMinimumAsTheReferenceDoes) {
  QSlider slider;
  const HWND handle = ui::SliderWindow::Register(&slider);
  SendMessage(handle, platform::TBM_SETRANGEMIN, 1, 50);
  SendMessage(handle, platform::TBM_SETRANGEMAX, 1, 10);
  EXPECT_EQ(SendMessage(handle, platform::TBM_GETRANGEMAX, 0, 0), 10);
  EXPECT_EQ(SendMessage(handle, platform::TBM_GETPOS, 0, 0), 50);
  SendMessage(handle, platform::TBM_SETPAGESIZE, 1, -3);
  EXPECT_EQ(SendMessage(handle, platform::TBM_GETPAGESIZE, 0, 0), -3);
}

// The names the library gives the positions: shown for the position, none for a value outside the range
// (the camera's value is none of the listed ones), and none once taken away.
TEST(QtAdapters, ASliderNamesItsPositionAndNothingForAValueOutsideItsRange) {
  ui::ValueSlider slider(Qt::Horizontal);
  const HWND handle = ui::SliderWindow::Register(&slider);
  const std::vector<std::u16string> names = {u"-1/3", u"0", u"+1/3"};
  SendMessage(handle, platform::TBM_SETRANGEMAX, 0, 2);
  EXPECT_EQ(SendMessage(handle, platform::TBM_SETVALUENAMES, names.size(), reinterpret_cast<LPARAM>(names.data())), 0);
  SendMessage(handle, platform::TBM_SETPOS, 1, 1);
  EXPECT_EQ(slider.ValueName(), QStringLiteral("0"));
  EXPECT_EQ(slider.toolTip(), QStringLiteral("0"));
  SendMessage(handle, platform::TBM_SETPOS, 1, 3);  // one past the last
  EXPECT_EQ(slider.value(), 2);
  EXPECT_EQ(slider.ValueName(), QString());
  slider.setValue(0);  // the user moves it
  EXPECT_EQ(slider.ValueName(), QStringLiteral("-1/3"));
  SendMessage(handle, platform::TBM_SETVALUENAMES, 0, 0);
  EXPECT_EQ(slider.ValueName(), QString());
  EXPECT_EQ(slider.toolTip(), QString());
  QSlider plain;  // a plain slider has nowhere to show names, and takes them without harm
  const HWND plainHandle = ui::SliderWindow::Register(&plain);
  EXPECT_EQ(SendMessage(plainHandle, platform::TBM_SETVALUENAMES, names.size(), reinterpret_cast<LPARAM>(names.data())),
            0);
}

// The library fills and moves controls from its threads; none of it is a user's change.
TEST(QtAdapters, WorkerMessagesRunOnTheOwnerThreadAndAreNoUserChanges) {
  QComboBox combo;
  QSlider slider;
  const HWND comboHandle = ui::ComboBoxWindow::Register(&combo);
  int userChanges = 0;
  const HWND sliderHandle = ui::SliderWindow::Register(&slider, [&](int) { ++userChanges; });
  QSignalSpy activated(&combo, &QComboBox::activated);

  std::atomic<bool> done{false};
  platform::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&] {
    for (std::u16string text : {u"Авто", u"Дневной свет", u"Облачно"}) {
      const LRESULT index = SendMessage(comboHandle, platform::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessage(comboHandle, platform::CB_SETITEMDATA, static_cast<WPARAM>(index), index + 100);
    }
    SendMessage(comboHandle, platform::CB_SETCURSEL, 2, 0);
    SendMessage(sliderHandle, platform::TBM_SETRANGEMAX, 0, 9);
    SendMessage(sliderHandle, platform::TBM_SETPOS, 1, 7);
    platform::EnableWindow(comboHandle, false);
    done = true;
  }));
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
  worker.Join();
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), QStringLiteral("Облачно"));
  EXPECT_EQ(combo.itemData(1).toLongLong(), 101);
  EXPECT_FALSE(combo.isEnabled());
  EXPECT_EQ(slider.value(), 7);
  QTest::qWait(20);  // queued user reports would have run by now
  EXPECT_EQ(activated.count(), 0);
  EXPECT_EQ(userChanges, 0);
}

TEST(QtAdapters, TheSliderReportsReleaseAfterADragAndEachKeyStep) {
  QSlider slider(Qt::Horizontal);
  std::vector<std::pair<int, int>> reports;  // code, value when reported
  ui::SliderWindow::Register(&slider, [&](int code) { reports.emplace_back(code, slider.value()); });
  slider.setSliderDown(true);
  slider.setSliderPosition(30);
  slider.setSliderPosition(40);
  EXPECT_TRUE(reports.empty());
  slider.setSliderDown(false);
  ASSERT_EQ(reports, (std::vector<std::pair<int, int>>{{-16, 40}}));
  reports.clear();
  // Each key's report comes after its step is applied.
  QTest::keyClick(&slider, Qt::Key_Right);
  ASSERT_TRUE(WaitFor([&] { return reports.size() == 1; }));
  QTest::keyClick(&slider, Qt::Key_PageUp);
  ASSERT_TRUE(WaitFor([&] { return reports.size() == 2; }));
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{-18, 41}, {-18, 61}}));
}

TEST(QtAdapters, ThePreviewPaintsABottomUpDibFromAWorkerIntoTheGivenRectangle) {
  ui::PreviewArea preview;
  preview.resize(200, 100);
  preview.show();
  ASSERT_TRUE(WaitFor([&] { return preview.isVisible(); }));
  // 2 x 2 pixels, bottom row first: bottom red and green, top blue and white (bytes are blue, green, red).
  const std::vector<std::uint8_t> pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  std::atomic<bool> drawn{false};
  RECT workerClient{};
  std::thread worker([&] {
    platform::GetClientRect(preview.Handle(), &workerClient);
    drawn = platform::DrawDib(preview.Handle(), platform::DibHeader24(2, 2), pixels.data(), RECT{50, 0, 150, 100});
  });
  worker.join();
  EXPECT_TRUE(drawn.load());
  EXPECT_EQ(workerClient, (RECT{0, 0, 200, 100}));
  ASSERT_TRUE(WaitFor([&] { return preview.PaintedFrames() == 1; }));
  const QImage shown = preview.grab().toImage();
  // Corners of the fitted rectangle (smooth scaling blends only near the middle).
  EXPECT_EQ(shown.pixelColor(52, 2), QColor(0, 0, 255));       // top left: blue
  EXPECT_EQ(shown.pixelColor(147, 2), QColor(255, 255, 255));  // top right: white
  EXPECT_EQ(shown.pixelColor(52, 97), QColor(255, 0, 0));      // bottom left: red
  EXPECT_EQ(shown.pixelColor(147, 97), QColor(0, 255, 0));     // bottom right: green
  EXPECT_NE(shown.pixelColor(10, 50), QColor(255, 0, 0));      // outside the rectangle: background
}

TEST(QtAdapters, APreviewThatIsGoneRefusesFramesAndIsNeverTouched) {
  auto preview = std::make_unique<ui::PreviewArea>();
  const HWND handle = preview->Handle();
  const std::vector<std::uint8_t> pixels(platform::DibStride(4) * 4, 0x80);
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0};
  // A worker keeps drawing while the widget goes away on the user-interface thread.
  std::thread worker([&] {
    while (!stop.load()) {
      if (platform::DrawDib(handle, platform::DibHeader24(4, 4), pixels.data(), RECT{0, 0, 4, 4})) ++accepted;
      std::this_thread::yield();
    }
  });
  ASSERT_TRUE(WaitFor([&] { return accepted.load() > 10; }));
  preview.reset();
  WaitFor([] { return false; }, 20);  // repaint requests still queued find no widget
  EXPECT_FALSE(platform::DrawDib(handle, platform::DibHeader24(4, 4), pixels.data(), RECT{0, 0, 4, 4}));
  stop = true;
  worker.join();
}

}  // namespace
}  // namespace lum::test
