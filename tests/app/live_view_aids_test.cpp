// The live-view aids of the menu "Вид": the histogram drawn from the frame's luminance counts, the
// rule-of-thirds grid, the magnifier showing the fitted picture 2 and 4 times as large, and the choices kept
// for the user.

#include <gtest/gtest.h>

#include <QAction>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "core/view_aids.h"
#include "platform/dib.h"
#include "platform/window.h"
#include "ui/adapters/preview_area.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

// Blocks of 4 x 4 frame pixels, each of its own colour: a smooth scaling leaves the inside of a block exact.
constexpr int kBlock = 4;
QColor BlockColour(int x, int y) { return QColor((x / kBlock * 3) & 0xFF, (y / kBlock * 4) & 0xFF, 128); }

std::vector<std::uint8_t> PatternDib(int width, int height, const std::function<QColor(int, int)>& colourAt) {
  std::vector<std::uint8_t> pixels(platform::DibStride(width) * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels.data() + (height - 1 - y) * platform::DibStride(width);  // bottom-up
    for (int x = 0; x < width; ++x) {
      const QColor colour = colourAt(x, y);
      row[3 * x] = static_cast<std::uint8_t>(colour.blue());
      row[3 * x + 1] = static_cast<std::uint8_t>(colour.green());
      row[3 * x + 2] = static_cast<std::uint8_t>(colour.red());
    }
  }
  return pixels;
}

// How a picture is shown: frame point `point` lies at widget position `at`, and a frame pixel takes `scale`
// widget pixels.
struct Placement {
  QPointF point;
  QPointF at;
  QSizeF scale;

  // The frame point under the middle of a widget pixel.
  QPointF FramePointAt(QPoint pixel) const {
    return {point.x() + (pixel.x() + 0.5 - at.x()) / scale.width(),
            point.y() + (pixel.y() + 0.5 - at.y()) / scale.height()};
  }
};

// Every widget pixel (below the magnifier's badge) whose frame point lies well inside a block of the frame
// shows that block's colour.
void ExpectShows(const QImage& image, QSize frame, const Placement& shown) {
  auto wellInside = [](double at, int length) {
    return at >= 1 && at + 1 < length && static_cast<int>(at - 1) / kBlock == static_cast<int>(at + 1) / kBlock;
  };
  int checked = 0;
  int wrong = 0;
  for (int y = 40; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      const QPointF point = shown.FramePointAt({x, y});
      if (!wellInside(point.x(), frame.width()) || !wellInside(point.y(), frame.height())) continue;
      ++checked;
      wrong += image.pixelColor(x, y) != BlockColour(static_cast<int>(point.x()), static_cast<int>(point.y()));
    }
  }
  EXPECT_GT(checked, 200);
  EXPECT_EQ(wrong, 0) << "frame point " << shown.point.x() << "," << shown.point.y() << " at " << shown.at.x() << ","
                      << shown.at.y() << ", scale " << shown.scale.width();
}

class PreviewAidsTest : public ::testing::Test {
 protected:
  PreviewAidsTest() {
    preview_.resize(300, 200);
    preview_.show();
  }
  // Draws from a worker thread, as the live-view worker does, and waits for the paint.
  void Draw(const platform::BITMAPINFOHEADER& header, const std::vector<std::uint8_t>& pixels, RECT dest,
            const platform::LumaHistogram* histogram = nullptr) {
    const std::uint64_t before = preview_.PaintedFrames();
    bool drawn = false;
    std::thread worker([&] { drawn = platform::DrawDib(preview_.Handle(), header, pixels.data(), dest, histogram); });
    worker.join();
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(WaitFor([&] { return preview_.PaintedFrames() > before; }));
  }
  QImage Shown() { return preview_.grab().toImage(); }

  ui::PreviewArea preview_;
};

TEST_F(PreviewAidsTest, AFrameOfOneGreyLevelShowsOneFullBar) {
  EXPECT_FALSE(platform::WantsHistogram(preview_.Handle()));  // off: the worker counts nothing
  preview_.SetHistogramShown(true);
  EXPECT_TRUE(platform::WantsHistogram(preview_.Handle()));
  const auto header = platform::DibHeader24(64, 48);
  const std::vector<std::uint8_t> grey(header.biSizeImage, 200);
  platform::LumaHistogram histogram;
  histogram.bins[200] = 16 * 12;
  histogram.samples = 16 * 12;
  Draw(header, grey, RECT{0, 0, 266, 200}, &histogram);

  const QImage shown = Shown();
  const QRect plot = preview_.HistogramPlot();
  ASSERT_TRUE(preview_.rect().contains(plot)) << "no room";
  const int full = plot.left() + 200 / 2;  // two levels a column
  for (int y = plot.top(); y <= plot.bottom(); ++y) EXPECT_GT(shown.pixelColor(full, y).lightness(), 200) << y;
  for (int x = plot.left(); x <= plot.right(); ++x) {
    if (x == full) continue;
    EXPECT_LT(shown.pixelColor(x, plot.top()).lightness(), 150) << x;  // only the picture, darkened
  }

  preview_.SetHistogramShown(false);
  EXPECT_FALSE(platform::WantsHistogram(preview_.Handle()));
}

// The live frame, 320 x 240, fitted into the preview of 300 x 200 as the view finder fits it.
class MagnifierTest : public PreviewAidsTest {
 protected:
  static constexpr QSize kFrame{320, 240};
  static constexpr RECT kFitted{17, 0, 283, 200};
  static constexpr QPointF kMiddle{150, 100};

  void DrawFrame() { Draw(platform::DibHeader24(320, 240), PatternDib(320, 240, BlockColour), kFitted); }
  // The fitted picture `factor` times as large.
  static QSizeF Scale(int factor) { return {266.0 / 320 * factor, 200.0 / 240 * factor}; }
};

TEST_F(MagnifierTest, TheFittedPictureTwiceOrFourTimesAsLargeAroundThePointWithinTheFrame) {
  for (const Magnification magnification : {Magnification::kTwice, Magnification::kFourTimes}) {
    const QSizeF scale = Scale(static_cast<int>(magnification));
    preview_.SetMagnifier(Magnification::kOff);
    preview_.SetMagnifier(magnification);
    DrawFrame();
    EXPECT_EQ(preview_.Magnifying(), magnification);
    // The frame's centre in the middle.
    Placement shown{{160, 120}, kMiddle, scale};
    ExpectShows(Shown(), kFrame, shown);
    // A click chooses the point: the frame point under it moves to the middle.
    const QPoint click(100, 60);
    shown.point = shown.FramePointAt(click);
    QTest::mouseClick(&preview_, Qt::LeftButton, {}, click);
    ExpectShows(Shown(), kFrame, shown);
    // Clicks near a corner go as far as the frame's corner and no further: the point stays in view.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(&preview_, Qt::LeftButton, {}, QPoint(298, 198));
    ExpectShows(Shown(), kFrame, {{320, 240}, {300, 200}, scale});
  }
  // A change of magnification keeps the point.
  preview_.SetMagnifier(Magnification::kTwice);
  DrawFrame();
  ExpectShows(Shown(), kFrame, {{320, 240}, {300, 200}, Scale(2)});

  // A frame that even magnified is narrower than the preview sits in its middle.
  preview_.SetMagnifier(Magnification::kOff);
  preview_.SetMagnifier(Magnification::kTwice);
  Draw(platform::DibHeader24(100, 400), PatternDib(100, 400, BlockColour), RECT{125, 0, 175, 200});
  ExpectShows(Shown(), {100, 400}, {{50, 200}, kMiddle, {1, 1}});
}

TEST_F(MagnifierTest, HoldingTheButtonWithTheMagnifierOffMagnifiesTwiceUntilLetGo) {
  DrawFrame();
  EXPECT_EQ(preview_.Magnifying(), Magnification::kOff);
  const Placement fitted{{0, 0}, {17, 0}, Scale(1)};
  ExpectShows(Shown(), kFrame, fitted);
  QTest::mousePress(&preview_, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_EQ(preview_.Magnifying(), Magnification::kTwice);
  ExpectShows(Shown(), kFrame, {fitted.FramePointAt({150, 100}), kMiddle, Scale(2)});
  QTest::mouseRelease(&preview_, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_EQ(preview_.Magnifying(), Magnification::kOff);
  ExpectShows(Shown(), kFrame, fitted);
  // Held at the picture's corner: the frame's corner at the preview's.
  QTest::mousePress(&preview_, Qt::LeftButton, {}, QPoint(18, 1));
  ExpectShows(Shown(), kFrame, {{0, 0}, {0, 0}, Scale(2)});
  QTest::mouseRelease(&preview_, Qt::LeftButton, {}, QPoint(18, 1));
  // Beside the picture nothing is magnified.
  QTest::mousePress(&preview_, Qt::LeftButton, {}, QPoint(5, 100));
  EXPECT_EQ(preview_.Magnifying(), Magnification::kOff);
  QTest::mouseRelease(&preview_, Qt::LeftButton, {}, QPoint(5, 100));
}

TEST_F(PreviewAidsTest, TheGridDividesThePictureInThirds) {
  const auto header = platform::DibHeader24(64, 48);
  const std::vector<std::uint8_t> black(header.biSizeImage, 0);
  const RECT fitted{17, 0, 283, 200};
  preview_.SetGridShown(true);
  Draw(header, black, fitted);
  const QImage shown = Shown();
  const int width = fitted.right - fitted.left;
  for (int third : {1, 2}) {
    EXPECT_GT(shown.pixelColor(fitted.left + width * third / 3, 150).lightness(), 100);
    EXPECT_GT(shown.pixelColor(60, 200 * third / 3).lightness(), 100);
  }
  EXPECT_EQ(shown.pixelColor(60, 150), QColor(0, 0, 0));
  preview_.SetGridShown(false);
  Draw(header, black, fitted);
  EXPECT_EQ(Shown().pixelColor(fitted.left + width / 3, 150), QColor(0, 0, 0));
}

using AidsMenuTest = AppTest;

TEST_F(AidsMenuTest, TheAidsAreOffAtFirstAndKeptForTheUser) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  ui::CLUMDlg* window = app().MainWindow();
  ui::PreviewArea* preview = window->Preview();
  EXPECT_EQ(window->Aids(), ViewAids{});
  for (int command : {40111, 40112, 40113, 40114}) {
    EXPECT_FALSE(window->MenuAction(command)->isChecked()) << command;
  }
  EXPECT_EQ(window->MenuAction(40113)->text(), QStringLiteral("Лупа фокусировки 2×"));
  EXPECT_EQ(window->MenuAction(40114)->text(), QStringLiteral("Лупа фокусировки 4×"));

  window->MenuAction(40111)->trigger();  // "Гистограмма"
  window->MenuAction(40112)->trigger();  // "Сетка (правило третей)"
  EXPECT_TRUE(preview->HistogramShown());
  EXPECT_TRUE(preview->GridShown());
  EXPECT_EQ(preview->Magnifier(), Magnification::kOff);
  EXPECT_TRUE(window->MenuAction(40111)->isChecked());
  EXPECT_EQ(LoadViewAids(services_.settings), (ViewAids{true, true, Magnification::kOff}));
  // Live frames come with their histogram: bars are drawn.
  ASSERT_TRUE(WaitForPaintedFrames(3));
  const QImage shown = preview->grab().toImage();
  const QRect plot = preview->HistogramPlot();
  int bright = 0;
  for (int x = plot.left(); x <= plot.right(); ++x) bright += shown.pixelColor(x, plot.bottom()).lightness() > 200;
  EXPECT_GT(bright, 0);

  // One magnifier item for each magnification, the one on checked; the checked one again: off.
  struct Step {
    int command;
    Magnification after;
  } steps[] = {{40113, Magnification::kTwice},
               {40113, Magnification::kOff},
               {40114, Magnification::kFourTimes},
               {40113, Magnification::kTwice},
               {40114, Magnification::kFourTimes}};
  for (const Step& step : steps) {
    window->MenuAction(step.command)->trigger();
    EXPECT_EQ(preview->Magnifier(), step.after) << step.command;
    EXPECT_EQ(window->MenuAction(40113)->isChecked(), step.after == Magnification::kTwice);
    EXPECT_EQ(window->MenuAction(40114)->isChecked(), step.after == Magnification::kFourTimes);
    EXPECT_EQ(LoadViewAids(services_.settings).magnifier, step.after);
  }

  // The next run starts with them.
  Stop();
  ASSERT_TRUE(Start());
  window = app().MainWindow();
  EXPECT_EQ(window->Aids(), (ViewAids{true, true, Magnification::kFourTimes}));
  EXPECT_TRUE(window->Preview()->HistogramShown());
  EXPECT_EQ(window->Preview()->Magnifier(), Magnification::kFourTimes);
  EXPECT_TRUE(window->MenuAction(40112)->isChecked());
  EXPECT_TRUE(window->MenuAction(40114)->isChecked());
  window->MenuAction(40111)->trigger();
  window->MenuAction(40114)->trigger();
  EXPECT_EQ(LoadViewAids(services_.settings), (ViewAids{false, true, Magnification::kOff}));
}

TEST(ViewAidsStore, UnreadableValuesCountAsOff) {
  MemorySettingsStore store;
  EXPECT_EQ(LoadViewAids(store), ViewAids{});
  store.values = {{"View/Histogram", "yes"}, {"View/ThirdsGrid", "true"}};
  EXPECT_EQ(LoadViewAids(store), (ViewAids{false, true, Magnification::kOff}));
  // The magnifier's factor; "1" and "true" are a magnifier kept as simply on.
  const std::pair<const char*, Magnification> magnifiers[] = {
      {"0", Magnification::kOff},   {"2", Magnification::kTwice},    {"4", Magnification::kFourTimes},
      {"1", Magnification::kTwice}, {"true", Magnification::kTwice}, {"3", Magnification::kOff},
      {"8", Magnification::kOff},   {"", Magnification::kOff},       {"4x", Magnification::kOff}};
  for (const auto& [value, magnification] : magnifiers) {
    store.values["View/Magnifier"] = value;
    EXPECT_EQ(LoadViewAids(store).magnifier, magnification) << value;
    SaveViewAids(store, LoadViewAids(store));
    EXPECT_EQ(LoadViewAids(store).magnifier, magnification) << value;  // written back as read
  }
}

}  // namespace
}  // namespace lum::test
