// The live-view aids of the menu "Вид": the histogram drawn from the frame's luminance counts, the
// rule-of-thirds grid, the magnifier showing frame pixels 1:1, and the choices kept for the user.

#include <gtest/gtest.h>

#include <QAction>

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

// Every pixel different from its neighbours: red counts the column, green the row, blue their high bits.
QColor PatternAt(int x, int y) { return QColor(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); }

std::vector<std::uint8_t> PatternDib(int width, int height) {
  std::vector<std::uint8_t> pixels(platform::DibStride(width) * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels.data() + (height - 1 - y) * platform::DibStride(width);  // bottom-up
    for (int x = 0; x < width; ++x) {
      const QColor colour = PatternAt(x, y);
      row[3 * x] = static_cast<std::uint8_t>(colour.blue());
      row[3 * x + 1] = static_cast<std::uint8_t>(colour.green());
      row[3 * x + 2] = static_cast<std::uint8_t>(colour.red());
    }
  }
  return pixels;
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

TEST_F(PreviewAidsTest, TheMagnifierShowsFramePixelsOneToOne) {
  const auto header = platform::DibHeader24(640, 480);
  const auto pixels = PatternDib(640, 480);
  const RECT fitted{17, 0, 283, 200};  // 640 x 480 into 300 x 200
  // Each widget pixel is the frame pixel at `origin` plus its own position.
  auto expectOneToOne = [&](QPoint origin) {
    const QImage shown = Shown();
    int wrong = 0;
    for (int y = 40; y < 200; y += 7) {  // below the "100 %" badge
      for (int x = 0; x < 300; x += 5) wrong += shown.pixelColor(x, y) != PatternAt(origin.x() + x, origin.y() + y);
    }
    EXPECT_EQ(wrong, 0) << "origin " << origin.x() << "," << origin.y();
  };

  preview_.SetMagnifierOn(true);
  Draw(header, pixels, fitted);
  EXPECT_TRUE(preview_.Magnifying());
  expectOneToOne({320 - 150, 240 - 100});  // the centre of the frame in the middle
  // A click chooses the point: the frame pixel under it moves to the middle.
  QTest::mouseClick(&preview_, Qt::LeftButton, {}, QPoint(10, 30));
  expectOneToOne({180 - 150, 170 - 100});
  // Near an edge the view stops at the frame's edge.
  QTest::mouseClick(&preview_, Qt::LeftButton, {}, QPoint(1, 1));
  expectOneToOne({0, 0});

  // Switched off, it magnifies while the button is held on the picture.
  preview_.SetMagnifierOn(false);
  Draw(header, pixels, fitted);
  EXPECT_FALSE(preview_.Magnifying());
  QTest::mousePress(&preview_, Qt::LeftButton, {}, QPoint(150, 100));  // the middle of the fitted frame
  EXPECT_TRUE(preview_.Magnifying());
  expectOneToOne({(150 - 17) * 640 / 266 - 150, 100 * 480 / 200 - 100});
  QTest::mouseRelease(&preview_, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_FALSE(preview_.Magnifying());
  // A frame smaller than the preview sits in its middle, still 1:1.
  preview_.SetMagnifierOn(true);
  Draw(platform::DibHeader24(100, 60), PatternDib(100, 60), RECT{0, 0, 300, 180});
  const QImage shown = Shown();
  EXPECT_EQ(shown.pixelColor(100 + 50, 70 + 50), PatternAt(50, 50));
  EXPECT_EQ(shown.pixelColor(100 + 99, 70 + 59), PatternAt(99, 59));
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
  for (int command : {40111, 40112, 40113}) EXPECT_FALSE(window->MenuAction(command)->isChecked()) << command;

  window->MenuAction(40111)->trigger();  // "Гистограмма"
  window->MenuAction(40112)->trigger();  // "Сетка (правило третей)"
  EXPECT_TRUE(preview->HistogramShown());
  EXPECT_TRUE(preview->GridShown());
  EXPECT_FALSE(preview->MagnifierOn());
  EXPECT_TRUE(window->MenuAction(40111)->isChecked());
  EXPECT_EQ(LoadViewAids(services_.settings), (ViewAids{true, true, false}));
  // Live frames come with their histogram: bars are drawn.
  ASSERT_TRUE(WaitForPaintedFrames(3));
  const QImage shown = preview->grab().toImage();
  const QRect plot = preview->HistogramPlot();
  int bright = 0;
  for (int x = plot.left(); x <= plot.right(); ++x) bright += shown.pixelColor(x, plot.bottom()).lightness() > 200;
  EXPECT_GT(bright, 0);

  // The next run starts with them.
  Stop();
  ASSERT_TRUE(Start());
  window = app().MainWindow();
  EXPECT_EQ(window->Aids(), (ViewAids{true, true, false}));
  EXPECT_TRUE(window->Preview()->HistogramShown());
  EXPECT_TRUE(window->MenuAction(40112)->isChecked());
  window->MenuAction(40111)->trigger();
  EXPECT_EQ(LoadViewAids(services_.settings), (ViewAids{false, true, false}));
}

TEST(ViewAidsStore, UnreadableValuesCountAsOff) {
  MemorySettingsStore store;
  EXPECT_EQ(LoadViewAids(store), ViewAids{});
  store.values = {{"View/Histogram", "yes"}, {"View/ThirdsGrid", "true"}, {"View/Magnifier", "1"}};
  EXPECT_EQ(LoadViewAids(store), (ViewAids{false, true, true}));
}

}  // namespace
}  // namespace lum::test
