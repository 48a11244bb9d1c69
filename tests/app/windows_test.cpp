// The windows: the settings window and its tabs, the main window's template layout and anchors, the
// About box and the message boxes of the Qt services.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "app_fixture.h"
#include "ui/about_dlg.h"
#include "ui/adapters/preview_area.h"
#include "ui/anchor_layout.h"
#include "ui/dialog_units.h"
#include "ui/dlg_camera.h"
#include "ui/dlg_props.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"
#include "ui/qt_services.h"
#include "ui/settings_pages.h"

namespace lum::test {
namespace {

// Drives the application's windows the way a user does, by button id and menu command number, and
// checks the resulting widget state. The tests on this fixture start the whole application first
// and reach its windows through app(). The later tests need no running application object: they
// build the About box, the message services and the geometry helpers directly and pass them fixed
// numbers. Tests that open a modal box queue the answering click first, because the call that
// shows the box does not return until it is closed.
class WindowsTest : public AppTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests may use the windows without
  // checking that the start worked.
  void SetUp() override { ASSERT_TRUE(Start()); }
  ui::DlgProps* Settings() { return app().SettingsWindow(); }
  void Click(int buttonId) { Control<QPushButton>(MainWindow(), buttonId)->click(); }
  QAction* MenuAction(int command) {
    // findChildren searches recursively, so actions inside the drop-down menus are found as well
    // as the top-level ones. An action without data reads as 0 and cannot match a nonzero command.
    for (QAction* action : app().MainWindow()->MenuBar()->findChildren<QAction*>()) {
      if (action->data().toInt() == command) return action;
    }
    return nullptr;
  }
};

TEST_F(WindowsTest, TheSettingsWindowHoldsThreePagesOnTabsInOrder) {
  QTabWidget* tabs = Settings()->Tabs();
  // Fatal, because the lines below index the tabs.
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Настройки камеры"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Профили"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Параметры сохранения"));
  EXPECT_EQ(tabs->widget(0), app().CameraPage());
  EXPECT_EQ(tabs->widget(1), app().ProfilesPage());
  EXPECT_EQ(tabs->widget(2), app().SavePage());
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(Settings()->windowTitle(), QStringLiteral("Настройки"));
  EXPECT_TRUE(app().PagesReady());
  EXPECT_FALSE(app().EnsureSettingsWindow());  // a second call makes nothing
}

TEST_F(WindowsTest, TheSettingsButtonTogglesAndTheMenuSwitchesTabsKeepingTheSelection) {
  // The same button shows a hidden window and hides a visible one.
  Click(2106);
  EXPECT_TRUE(Settings()->isVisible());
  EXPECT_EQ(Settings()->SelectedPage(), app().CameraPage());
  Click(2106);
  EXPECT_FALSE(Settings()->isVisible());

  MenuAction(1003)->trigger();  // "Профили"
  EXPECT_TRUE(Settings()->isVisible());
  EXPECT_EQ(Settings()->SelectedPage(), app().ProfilesPage());
  // Taken while the window is visible, so a menu command that showed it afresh at another position
  // would be noticed.
  const QPoint place = Settings()->pos();
  MenuAction(1004)->trigger();  // "Параметры сохранения": same window, other tab, same place
  EXPECT_EQ(Settings()->SelectedPage(), app().SavePage());
  EXPECT_EQ(Settings()->pos(), place);

  Click(2106);
  EXPECT_FALSE(Settings()->isVisible());
  // The button leaves the tab alone, whereas a menu command selects its own; hence the save page
  // is still selected here.
  Click(2106);  // shown again with the tab selected last
  EXPECT_TRUE(Settings()->isVisible());
  EXPECT_EQ(Settings()->SelectedPage(), app().SavePage());

  Settings()->close();  // the close box only hides it
  EXPECT_FALSE(Settings()->isVisible());
  EXPECT_NE(app().SettingsWindow(), nullptr);
  // Command 1002 must both show the closed window and move from the save page back to the camera
  // page.
  MenuAction(1002)->trigger();
  EXPECT_TRUE(Settings()->isVisible());
  EXPECT_EQ(Settings()->SelectedPage(), app().CameraPage());
  EXPECT_EQ(Control<QComboBox>(CameraPage(), 2230)->count(), 1);  // the page kept its contents
}

TEST_F(WindowsTest, TheMenuBarHoldsMenu128WithTheAddedCameraCommands) {
  QMenuBar* bar = app().MainWindow()->MenuBar();
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Камера"));
  EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("&Вид"));  // the live-view aids
  EXPECT_EQ(bar->actions()[2]->text(), QStringLiteral("&Справка"));
  // The command number is streamed into the failure message, since the loop would otherwise not
  // tell which one is missing.
  for (int command : {2104, 1002, 1003, 1004, 2, 16, 40003, 40009, 40010, 40101, 40102, 40111, 40112, 40113}) {
    EXPECT_NE(MenuAction(command), nullptr) << command;
  }
  EXPECT_EQ(MenuAction(2)->text(), QStringLiteral("&Выход"));
  EXPECT_EQ(MenuAction(16)->text(), QStringLiteral("&О программе"));
  // The request shows up as a count in the fixture's services, so no modal box has to be answered
  // here.
  MenuAction(16)->trigger();
  EXPECT_EQ(services_.aboutBoxes, 1);
}

TEST_F(WindowsTest, TheMainWindowFollowsTheTemplateAndItsAnchorsOnResize) {
  ui::CLUMDlg* main = app().MainWindow();
  // Expected pixels are computed from the window's own font, so the checks hold whatever font the
  // machine has.
  const ui::DialogUnits du(main->font());
  EXPECT_EQ(main->size(), du.Size(236, 238));
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Korvel Lumetra"));
  // Reads the current geometry at each call, so the positions before the resize must be stored
  // first.
  auto geometry = [&](int id) { return Control<QWidget>(main, id)->geometry(); };
  EXPECT_EQ(geometry(2108), du.Rect(7, 14, 222, 150));
  EXPECT_EQ(geometry(2104), du.Rect(29, 194, 83, 16));
  EXPECT_EQ(geometry(2103), du.Rect(23, 173, 188, 21));

  const QRect preview = geometry(2108), slider = geometry(2103), shoot = geometry(2104), focus = geometry(2110),
              plus = geometry(2109), minus = geometry(2107);
  // A growth of 100 in width turns each horizontal anchor percent into one pixel.
  main->resize(main->width() + 100, main->height() + 60);
  // Delivers pending resize and layout events before the new geometry is read.
  QApplication::processEvents();
  EXPECT_EQ(geometry(2108), preview.adjusted(0, 0, 100, 60));  // grows with the window
  EXPECT_EQ(geometry(2103), slider.adjusted(0, 60, 100, 60));  // stretches along the bottom
  // The left edge moves by 12 and the right by 48, so the button becomes 36 pixels wider while its
  // height stays the same.
  EXPECT_EQ(geometry(2104), shoot.adjusted(12, 60, 48, 60));   // 12 % and 48 % of the change
  EXPECT_EQ(geometry(2110), focus.adjusted(52, 60, 88, 60));   // 52 % and 88 %
  EXPECT_EQ(geometry(2109), plus.translated(100, 60));         // keeps to the bottom right
  EXPECT_EQ(geometry(2107), minus.translated(0, 60));          // keeps to the bottom left
  RECT client{};
  // The preview's window handle must report the new size too, not just the Qt widget. A client
  // rectangle starts at 0, 0, so only the size is compared.
  ASSERT_TRUE(platform::GetClientRect(main->Preview()->Handle(), &client));
  EXPECT_EQ(client, (RECT{0, 0, preview.width() + 100, preview.height() + 60}));
}

TEST(AnchoredRect, EdgesMoveByTheirShareOfTheChange) {
  // clang-format off
  struct Case {
    // Percent shares in the order left, top, right, bottom.
    ui::Anchors anchors;
    QRect expected;
  } cases[] = {
      {{0, 0, 0, 0}, QRect(10, 20, 30, 40)},
      {{0, 0, 100, 100}, QRect(10, 20, 130, 90)},
      {{100, 100, 100, 100}, QRect(110, 70, 30, 40)},
      {{12, 100, 48, 100}, QRect(22, 70, 66, 40)},
      {{50, 50, 50, 50}, QRect(60, 45, 30, 40)},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The parent grows by 100 x 50. For {12, 100, 48, 100} the left edge goes 10 + 12 = 22, the
    // top 20 + 50 = 70, the right 40 + 48 = 88 and the bottom 60 + 50 = 110, which gives 66 x 40.
    EXPECT_EQ(ui::AnchoredRect(QRect(10, 20, 30, 40), c.anchors, QSize(200, 100), QSize(300, 150)), c.expected);
  }
  // Shrinking below the template never gives negative sizes.
  EXPECT_EQ(ui::AnchoredRect(QRect(10, 20, 30, 40), {0, 0, 100, 100}, QSize(200, 100), QSize(100, 50)).size(),
            QSize(0, 0));
}

TEST(DialogUnits, ConvertWithTheFontsAverageWidthAndHeight) {
  const ui::DialogUnits du(7, 16);
  // Edges round to the nearest pixel: 12.25 gives 12 and 400.75 gives 401, so the width is 389. A
  // vertical unit is 16/8 = 2 pixels, hence 28 and 300.
  EXPECT_EQ(du.Rect(7, 14, 222, 150), QRect(12, 28, 389, 300));  // 7*7/4 = 12.25, (7+222)*7/4 = 400.75
  EXPECT_EQ(du.Size(236, 238), QSize(413, 476));
  QFont font = QApplication::font();
  const ui::DialogUnits fromFont(font);
  // Only a lower bound, as the average width depends on the installed font.
  EXPECT_GT(fromFont.AverageWidth(), 2);
  EXPECT_EQ(fromFont.Height(), QFontMetrics(font).height());
}

TEST(AboutBox, ShowsTheNameTheVersionAndOk) {
  ui::CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About LUM"));
  // The controls carry their numbers as object names, which is how findChild reaches them.
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("2701"))->text(), QStringLiteral("LUM Version 3.0"));
  EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("2703"))->pixmap().isNull());
  auto* ok = about.findChild<QPushButton*>(QStringLiteral("1"));
  ASSERT_NE(ok, nullptr);
  // Must be queued before exec(), which blocks in its own event loop; the timer fires once that
  // loop runs.
  QTimer::singleShot(0, ok, &QPushButton::click);
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

TEST(QtServices, MessageBoxesAreModalWithTheProgramNameAndTheTextAsItStands) {
  ui::QtServices services;
  QString caption;
  QString text;
  // Runs inside the box's event loop while ShowError is still blocked, so the captured locals are
  // alive.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Caption and text are copied out before the click closes the box, and compared after
    // ShowError returns.
    caption = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowError(services, "Не удалось подключиться к устройству.", "Устройство не отвечает на запросы");
  EXPECT_EQ(caption, QStringLiteral("LUM"));
  EXPECT_EQ(text, QStringLiteral(
                      "\nОшибка:\tНе удалось подключиться к устройству.\nПричина:\tУстройство не отвечает на запросы"));
}

}  // namespace
}  // namespace lum::test
