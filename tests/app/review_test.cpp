// The review view: each shot shown whole at full size, in the main window or a window of its own; 100 %
// and the focus check one picture pixel on one screen pixel; the folder stepped through in natural order;
// Delete to the trash after a question; ratings in the sidecar; pictures that cannot be shown said so.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app_fixture.h"
#include "catalog/properties.h"
#include "core/exif_summary.h"
#include "core/review_settings.h"
#include "core/review_texts.h"
#include "core/shooting_texts.h"
#include "core/xmp_sidecar.h"
#include "ui/adapters/preview_area.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"
#include "ui/review_view.h"
#include "ui/review_window.h"
#include "ui/picture_decoder.h"
#include "ui/thumbnail_strip.h"
#include "ui/transfer_feed.h"

namespace lum::test {
namespace {

namespace fs = std::filesystem;

bool Loaded(const ui::ReviewView& view) {
  return WaitFor([&] { return view.Message().toStdString() != Tr(text::kPictureLoading); });
}

// The picture as the view draws it: 32-bit pixels without alpha.
QImage Pixels(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Where the view draws a picture 1:1, the grab holds the file's own pixels (a frame drawn round it aside).
void ExpectOneToOne(const QImage& grab, const QImage& picture, const ui::Placement& shown, int border = 0) {
  ASSERT_EQ(shown.source.size(), shown.target.size()) << "not 1:1";
  const QRect target = shown.target.toRect().adjusted(border, border, -border, -border);
  const QPoint offset = shown.source.topLeft().toPoint() - shown.target.topLeft().toPoint();
  ASSERT_FALSE(target.isEmpty());
  int wrong = 0;
  for (int y = target.top(); y <= target.bottom(); ++y) {
    for (int x = target.left(); x <= target.right(); ++x) {
      wrong += (grab.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x + offset.x(), y + offset.y()) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << target.width() * target.height() << " pixels";
}

class ReviewShotTest : public AppTest {
 protected:
  void StartWith(QSize pictureSize) {
    vcam::CameraSpec spec;
    for (auto& [value, size] : spec.pictureSizes) size = {static_cast<std::uint32_t>(pictureSize.width()),
                                                          static_cast<std::uint32_t>(pictureSize.height())};
    camera_ = vcam::Attach(spec);
    ASSERT_TRUE(Start());
    shots_ = folder_.path() / "shots";
    SavePageState& state = app().SavePage()->State();
    state.folder = shots_.string();
    state.useSaveDialog = kUnchecked;
    app().SavePage()->Refresh();
  }
  ui::CLUMDlg* Window() { return app().MainWindow(); }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  fs::path shots_;
};

// The program's own describer: the caption tells the exposure the picture's Exif states, as the camera's
// settings were at the release.
TEST_F(ReviewShotTest, TheCaptionTellsTheExposureOfThePicturesExif) {
  StartWith({640, 480});
  ASSERT_TRUE(camera_->ChangeProperty(catalog::prop::ExposureComp, 0x1D));  // -2/3 EV
  ui::CLUMDlg* window = Window();
  window->MenuAction(40115)->trigger();  // "Показывать каждый снимок"
  window->OnCommand(2104);
  const std::string file = (shots_ / "Img#0.jpg").string();
  ui::ReviewView* view = window->ReviewPane();
  ASSERT_TRUE(Loaded(*view));
  const std::string exposure = DescribeExposure(file);
  EXPECT_NE(exposure.find("-2/3 EV"), std::string::npos) << exposure;
  EXPECT_TRUE(view->Caption().toStdString().ends_with("   " + exposure)) << view->Caption().toStdString();
}

// On, every shot takes the live view's place at full size, the file's pixels and its caption; Escape is the
// live view again, "Открыть последний снимок" the picture again; in a window of its own the live view stays.
// Off, a shot shows in the review view only while it is open.
TEST_F(ReviewShotTest, EachShotIsShownWholeAtFullSizeInTheMainWindowOrItsOwn) {
  StartWith({1600, 1200});
  ui::CLUMDlg* window = Window();
  // The describer runs on the decoder's thread, with the file the picture was read from.
  std::mutex describedMutex;
  std::vector<std::string> described;
  window->SetPictureDescriber([&](const std::string& path) {
    const std::lock_guard lock(describedMutex);
    described.push_back(path);
    return std::string("1/60 f/2.8");
  });
  EXPECT_EQ(window->Review(), ReviewChoices{});
  EXPECT_FALSE(window->MenuAction(40115)->isChecked());
  window->MenuAction(40115)->trigger();  // "Показывать каждый снимок"
  EXPECT_EQ(LoadReviewChoices(services_.settings), (ReviewChoices{true, false}));

  struct Case {
    const char* format;
    const char* file;
  } cases[] = {{kFormatJpeg, "Img#0.jpg"}, {kFormatBmp, "Img#0.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app().SavePage()->State().format = c.format;
    app().SavePage()->Refresh();
    window->OnCommand(2104);
    const std::string file = (shots_ / c.file).string();
    ASSERT_TRUE(fs::exists(file)) << testing::PrintToString(services_.messages);
    ui::ReviewView* view = window->ReviewPane();
    EXPECT_EQ(view->File(), file);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(window->Preview()->isVisible());
    ASSERT_TRUE(Loaded(*view));
    const QImage saved(QString::fromStdString(file));
    ASSERT_EQ(view->Picture().size(), QSize(1600, 1200));
    EXPECT_TRUE(Pixels(view->Picture()) == Pixels(saved));
    EXPECT_EQ(view->Caption().toStdString(), std::string(c.file) + "   1600 × 1200   1/60 f/2.8");
    // Decoded from the temporary file the picture arrived in, not read again once saved.
    const std::lock_guard lock(describedMutex);
    ASSERT_FALSE(described.empty());
    EXPECT_NE(described.front(), file);
    EXPECT_NE(fs::path(described.front()).filename().string().find("tmp"), std::string::npos) << described.front();
    described.clear();
  }

  QTest::keyClick(window->ReviewPane(), Qt::Key_Escape);
  EXPECT_FALSE(window->ReviewPane()->isVisible());
  EXPECT_TRUE(window->Preview()->isVisible());
  EXPECT_TRUE(window->isVisible());  // Escape left the review, not the program
  window->OnCommand(40101);          // "Открыть последний снимок"
  EXPECT_TRUE(window->ReviewPane()->isVisible());
  EXPECT_EQ(window->ReviewPane()->File(), (shots_ / "Img#0.bmp").string());

  // In a window of its own: the picture on the screen moves there, the live view comes back.
  window->MenuAction(40116)->trigger();  // "Просмотр в отдельном окне"
  EXPECT_EQ(LoadReviewChoices(services_.settings), (ReviewChoices{true, true}));
  ui::ReviewView* own = window->ReviewPane();
  ASSERT_NE(own->window(), window);
  EXPECT_TRUE(own->window()->isVisible());
  EXPECT_TRUE(window->Preview()->isVisible());
  EXPECT_EQ(own->File(), (shots_ / "Img#0.bmp").string());
  app().SavePage()->State().format = kFormatJpeg;
  app().SavePage()->Refresh();
  window->OnCommand(2104);
  EXPECT_EQ(own->File(), (shots_ / "Img#1.jpg").string());
  ASSERT_TRUE(Loaded(*own));
  EXPECT_TRUE(Pixels(own->Picture()) == Pixels(QImage(QString::fromStdString(own->File()))));
  QTest::keyClick(own, Qt::Key_Escape);
  EXPECT_FALSE(own->window()->isVisible());

  // With every shot off, a shot opens no review view, but replaces the picture of one that is open.
  window->MenuAction(40115)->trigger();
  window->OnCommand(2104);
  EXPECT_FALSE(own->window()->isVisible());
  window->OnCommand(40101);
  EXPECT_EQ(own->File(), (shots_ / "Img#2.jpg").string());
  window->OnCommand(2104);
  EXPECT_TRUE(own->window()->isVisible());
  EXPECT_EQ(own->File(), (shots_ / "Img#3.jpg").string());
  ASSERT_TRUE(Loaded(*own));
  EXPECT_FALSE(own->Picture().isNull());
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
}

// A review view of its own over a folder of pictures the test writes.
class ReviewViewTest : public ::testing::Test {
 protected:
  ReviewViewTest() : view_(services_, nullptr) {
    services_.trashHome = (folder_.path() / "data").string();
    view_.resize(420, 360);
    view_.show();
  }
  // A picture whose every pixel differs from its neighbours, saved under `name`.
  std::string Write(const std::string& name, QSize size = {600, 400}, const char* format = "BMP") {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8) * 64 + 7));
    }
    const std::string file = (folder_.path() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(file), format));
    return file;
  }
  void ShowAndWait(const std::string& file) {
    view_.Show(file);
    ASSERT_TRUE(Loaded(view_));
  }
  QImage Grab() { return view_.grab().toImage(); }

  TempFolder folder_;
  RecordingServices services_;
  ui::ReviewView view_;
};

// The review window opens where the user left it, while that place is on a screen; a place kept that is off
// every screen, or no place at all, puts it beside the main window.
TEST(ReviewWindowPlace, TheWindowOpensWhereItWasLeftAndAPlaceNoWindowCanTakeIsIgnored) {
  RecordingServices services;
  QWidget main;
  main.setGeometry(40, 40, 300, 200);
  {
    ui::ReviewWindow window(services, &main);
    window.Present();
    window.setGeometry(120, 90, 640, 480);
    window.hide();
  }
  ASSERT_EQ(LoadReviewWindowPlace(services.settings), (WindowPlace{120, 90, 640, 480}));
  {
    ui::ReviewWindow window(services, &main);
    window.Present();
    EXPECT_EQ(window.geometry(), QRect(120, 90, 640, 480));
  }
  for (const char* kept : {"1,2,3", "10,10,100,480", "10,10,640,480,1", "x,10,640,480", "10,10,640,99999", ""}) {
    services.settings.Write("View", "ReviewWindowPlace", kept);
    EXPECT_EQ(LoadReviewWindowPlace(services.settings), std::nullopt) << kept;
  }
  services.settings.Write("View", "ReviewWindowPlace", "30000,30000,640,480");  // off every screen
  ui::ReviewWindow window(services, &main);
  window.Present();
  EXPECT_NE(window.geometry().topLeft(), QPoint(30000, 30000));
}

// 100 % by the key and by a double click (around the point clicked), after a drag, and the focus check while
// the button is held: each shows the file's pixels one to one, around the point asked for.
TEST_F(ReviewViewTest, AtOneHundredPercentTheFilesPixelsAreShownOneToOne) {
  const std::string file = Write("Img#0.bmp");
  const QImage picture = Pixels(QImage(QString::fromStdString(file)));
  ShowAndWait(file);
  ASSERT_EQ(view_.CurrentZoom(), ui::ReviewView::Zoom::kFit);
  const ui::Placement fitted = view_.Shown();
  EXPECT_LT(fitted.target.width(), 600);
  EXPECT_TRUE(view_.PictureArea().contains(fitted.target.toRect()));
  const QPoint point = fitted.target.toRect().topLeft() + QPoint(60, 40);
  const QPointF pointInPicture = *ui::PicturePointAt(fitted, QPointF(point) + QPointF(0.5, 0.5));

  // Within the picture's bounds, the point asked for is in the middle of what is shown (to a pixel).
  auto expectAround = [](const ui::Placement& shown, QPointF middle) {
    const QSizeF half = shown.source.size() / 2;
    EXPECT_NEAR(shown.source.center().x(), std::clamp(middle.x(), half.width(), 600 - half.width()), 1.0);
    EXPECT_NEAR(shown.source.center().y(), std::clamp(middle.y(), half.height(), 400 - half.height()), 1.0);
  };
  struct Case {
    const char* how;
    std::function<void()> act;
    QPointF centre;  // the picture point to be in the middle
  } cases[] = {
      {"Z", [&] { QTest::keyClick(&view_, Qt::Key_Z); }, {300, 200}},
      {"a double click", [&] { QTest::mouseDClick(&view_, Qt::LeftButton, {}, point); }, pointInPicture},
      {"a drag at 100 %", [&] {
         QTest::keyClick(&view_, Qt::Key_Z);
         QTest::mousePress(&view_, Qt::LeftButton, {}, QPoint(200, 150));
         QTest::mouseMove(&view_, QPoint(170, 130));
         QTest::mouseRelease(&view_, Qt::LeftButton, {}, QPoint(170, 130));
       }, {330, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    view_.Fit();
    c.act();
    EXPECT_EQ(view_.CurrentZoom(), ui::ReviewView::Zoom::kActualSize);
    const ui::Placement shown = view_.Shown();
    EXPECT_EQ(shown.target.size().toSize(), view_.PictureArea().size());
    expectAround(shown, c.centre);
    ExpectOneToOne(Grab(), picture, shown);
  }
  QTest::keyClick(&view_, Qt::Key_F);
  EXPECT_EQ(view_.CurrentZoom(), ui::ReviewView::Zoom::kFit);

  // The focus check: held on the fitted picture, 100 % around that point in a square; gone when let go.
  QTest::mousePress(&view_, Qt::LeftButton, {}, point);
  const std::optional<ui::Placement> loupe = view_.Loupe();
  ASSERT_TRUE(loupe);
  expectAround(*loupe, pointInPicture);
  EXPECT_EQ(loupe->target.width(), std::min(ui::ReviewView::kLoupeSide, view_.PictureArea().height()));
  ExpectOneToOne(Grab(), picture, *loupe, 1);
  QTest::mouseRelease(&view_, Qt::LeftButton, {}, point);
  EXPECT_FALSE(view_.Loupe());
}

TEST_F(ReviewViewTest, TheArrowsStepThroughTheFolderInTheNaturalOrderOfNames) {
  for (const char* name : {"Img#10.jpg", "Img#2.jpg", "Img#1.jpg", "Img#9.jpg", "notes.txt"}) {
    Write(name, {64, 48}, "JPEG");
  }
  const std::string base = folder_.path().string() + "/";
  ShowAndWait(base + "Img#2.jpg");
  EXPECT_EQ(view_.FolderPictures(), (std::vector<std::string>{base + "Img#1.jpg", base + "Img#2.jpg", base + "Img#9.jpg",
                                                              base + "Img#10.jpg"}));
  EXPECT_EQ(view_.Strip()->Shown(), view_.FolderPictures());
  struct Step {
    Qt::Key key;
    const char* shown;
  } steps[] = {{Qt::Key_Right, "Img#9.jpg"}, {Qt::Key_Right, "Img#10.jpg"}, {Qt::Key_Right, "Img#10.jpg"},
               {Qt::Key_Left, "Img#9.jpg"},  {Qt::Key_Left, "Img#2.jpg"},   {Qt::Key_Left, "Img#1.jpg"},
               {Qt::Key_Left, "Img#1.jpg"}};
  for (const Step& step : steps) {
    QTest::keyClick(&view_, step.key);
    ASSERT_TRUE(Loaded(view_));
    EXPECT_EQ(view_.File(), base + step.shown);
    EXPECT_EQ(view_.Strip()->Current(), base + step.shown);
    EXPECT_FALSE(view_.Picture().isNull());
  }
  // A click on the strip shows that picture.
  QTest::mouseClick(view_.Strip(), Qt::LeftButton, {}, view_.Strip()->BoxOf(base + "Img#10.jpg").center());
  EXPECT_EQ(view_.File(), base + "Img#10.jpg");
}

// Delete asks first; yes moves the picture into the trash (entry and .trashinfo), its sidecar with it, and
// shows the next one; a trash that cannot take it is told and the picture stays.
TEST_F(ReviewViewTest, DeleteAsksAndMovesThePictureToTheTrash) {
  const std::string first = Write("Img#1.jpg", {64, 48}, "JPEG");
  const std::string second = Write("Img#2.jpg", {64, 48}, "JPEG");
  const fs::path trash = folder_.path() / "data" / "Trash";
  ShowAndWait(first);

  services_.yes = false;
  QTest::keyClick(&view_, Qt::Key_Delete);
  EXPECT_EQ(services_.questions, std::vector<std::string>{text::TrashQuestion("Img#1.jpg")});
  EXPECT_TRUE(fs::exists(first));
  EXPECT_EQ(view_.File(), first);

  // Yes: the picture goes, and its rating with it, so a picture saved later under its name has none.
  QTest::keyClick(&view_, Qt::Key_4);
  services_.yes = true;
  QTest::keyClick(&view_, Qt::Key_Delete);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(trash / "files" / "Img#1.jpg"));
  EXPECT_TRUE(fs::exists(trash / "info" / "Img#1.jpg.trashinfo"));
  EXPECT_EQ(ReadRating((trash / "files" / "Img#1.jpg").string()), 4);
  EXPECT_FALSE(fs::exists(SidecarPath(first)));
  EXPECT_EQ(view_.File(), second);
  ASSERT_TRUE(Loaded(view_));
  EXPECT_EQ(view_.FolderPictures(), std::vector<std::string>{second});

  services_.trashHome.clear();  // no trash: refused
  QTest::keyClick(&view_, Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(services_.messages, std::vector<std::string>{text::NotTrashed(second, "no trash in this test")});

  services_.trashHome = (folder_.path() / "data").string();
  QTest::keyClick(&view_, Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(trash / "files" / "Img#2.jpg"));
  EXPECT_TRUE(view_.Picture().isNull());
  EXPECT_EQ(view_.Message().toStdString(), Tr(text::kNoPicturesLeft));
  EXPECT_EQ(ReadRating(Write("Img#1.jpg", {64, 48}, "JPEG")), std::nullopt);
}

TEST_F(ReviewViewTest, TheDigitKeysRateThePictureInItsSidecarAndItIsReadBack) {
  const std::string file = Write("Img#0.jpg", {64, 48}, "JPEG");
  ShowAndWait(file);
  EXPECT_EQ(view_.Rating(), std::nullopt);
  QTest::keyClick(&view_, Qt::Key_3);
  EXPECT_EQ(ReadRating(file), 3);
  EXPECT_EQ(view_.Caption().toStdString(), "Img#0.jpg   64 × 48   ★★★");
  ShowAndWait(file);
  EXPECT_EQ(view_.Rating(), 3);
  QTest::keyClick(&view_, Qt::Key_0);
  EXPECT_EQ(ReadRating(file), 0);
  EXPECT_EQ(view_.Caption().toStdString(), "Img#0.jpg   64 × 48");

  // A sidecar that cannot be updated is told and left as it was.
  const std::string other = Write("Img#1.jpg", {64, 48}, "JPEG");
  std::ofstream(SidecarPath(other)) << "not XMP";
  ShowAndWait(other);
  QTest::keyClick(&view_, Qt::Key_5);
  EXPECT_EQ(services_.messages, std::vector<std::string>{text::RatingNotSaved(SidecarPath(other), Tr(text::kSidecarNotXmp))});
  EXPECT_EQ(folder_.Read("Img#1.jpg.xmp"), "not XMP");
}

TEST_F(ReviewViewTest, APictureThatCannotBeShownIsSaidInItsPlace) {
  const std::string whole = Write("whole.jpg", {320, 240}, "JPEG");
  const std::string jpeg = folder_.Read("whole.jpg");
  // A BMP header that claims 10000 x 10000 pixels (100 megapixels, 300 MB), with no pixels behind it.
  std::string huge = folder_.Read(fs::path(Write("small.bmp", {2, 2})).filename().string()).substr(0, 54);
  for (int i = 0; i < 4; ++i) huge[18 + i] = huge[22 + i] = static_cast<char>((10000 >> (8 * i)) & 0xFF);
  struct Case {
    const char* name;
    std::string bytes;  // none: no file at all
    std::string message;
  } cases[] = {
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), Tr(text::kPictureTruncated)},
      {"text.jpg", "This is no picture.", Tr(text::kNotAPicture)},
      {"empty.bmp", "", Tr(text::kNotAPicture)},
      {"huge.bmp", huge, text::PictureTooLarge(10000, 10000)},
      {"gone.jpg", {}, text::PictureGone((folder_.path() / "gone.jpg").string())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.message != cases[4].message) folder_.Write(c.name, c.bytes);
    ShowAndWait((folder_.path() / c.name).string());
    EXPECT_TRUE(view_.Picture().isNull());
    EXPECT_EQ(view_.Message().toStdString(), c.message);
    (void)Grab();  // painted without a picture
    ShowAndWait(whole);  // and the next picture shows as ever
    EXPECT_FALSE(view_.Picture().isNull());
  }
}

// A picture decoded from its temporary file while a capture writes it: the file's pixels once it is whole;
// the saved file read instead when the transfer is abandoned or the temporary file is gone; a file that
// ends cut short said so.
TEST(ReviewDecoder, APictureArrivingIsDecodedAsItGrowsAndTakenOnlyWhole) {
  using namespace std::chrono_literals;
  TempFolder folder;
  QImage picture(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
  }
  const std::string saved = (folder.path() / "saved.jpg").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(saved), "JPEG", 95));
  const std::string jpeg = folder.Read("saved.jpg");
  const QImage savedPixels = Pixels(QImage(QString::fromStdString(saved)));

  enum class Ending { kWhole, kAbandoned };
  struct Case {
    const char* what;
    std::string written;  // what the capture writes, in parts
    Ending ending;
    bool finalThere;
    std::string message;  // empty: the picture is shown
  } cases[] = {
      {"whole", jpeg, Ending::kWhole, false, ""},
      {"abandoned, the saved file read", jpeg.substr(0, jpeg.size() / 3), Ending::kAbandoned, true, ""},
      {"abandoned, nothing saved", jpeg.substr(0, jpeg.size() / 3), Ending::kAbandoned, false,
       text::PictureGone(saved)},
      {"whole but cut short", jpeg.substr(0, jpeg.size() - 100), Ending::kWhole, false, Tr(text::kPictureTruncated)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string temporary = (folder.path() / "temporary.jpg").string();
    const fs::path kept = folder.path() / "kept.jpg";
    if (!c.finalThere) fs::rename(saved, kept);
    auto feed = std::make_shared<ui::TransferFeed>(temporary);
    std::ofstream out(temporary, std::ios::binary);
    out.write(c.written.data(), 16);  // the capture has begun
    out.flush();
    std::jthread capture([&] {
      for (std::size_t at = 16; at < c.written.size(); at += 4096) {
        std::this_thread::sleep_for(1ms);
        out.write(c.written.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(4096, c.written.size() - at)));
        out.flush();
      }
      out.close();
      if (c.ending == Ending::kWhole) feed->Whole();
      if (c.ending == Ending::kAbandoned) feed->Abandon();
    });
    const ui::DecodedPicture decoded = ui::DecodePicture({1, QString::fromStdString(saved), feed, {}, false});
    capture.join();
    EXPECT_EQ(decoded.message.toStdString(), c.message);
    EXPECT_EQ(decoded.image.isNull(), !c.message.empty());
    if (!decoded.image.isNull()) {
      EXPECT_TRUE(Pixels(decoded.image) == savedPixels);
    }
    fs::remove(temporary);
    if (!c.finalThere) fs::rename(kept, saved);
  }
  // The temporary file already gone (saved under its name): the saved file is read.
  const ui::DecodedPicture decoded = ui::DecodePicture(
      {1, QString::fromStdString(saved), std::make_shared<ui::TransferFeed>((folder.path() / "gone").string()), {}, false});
  EXPECT_TRUE(Pixels(decoded.image) == savedPixels);
}

}  // namespace
}  // namespace lum::test
