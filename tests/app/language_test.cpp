// LUM under an English locale: its windows, its messages and Qt's own buttons speak English; under any other
// locale Qt's buttons follow LUM's Russian.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/camera_names.h"
#include "core/texts.h"
#include "ui/dlg_props.h"
#include "ui/lum_dlg.h"
#include "ui/translations.h"
#include "ui/value_slider.h"

namespace lum::test {
namespace {

bool HasCyrillic(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  }
  return false;
}

// Every text the user reads in `window` and its children, each with what shows it.
std::vector<std::string> VisibleTexts(const QWidget* window) {
  std::vector<std::string> texts;
  auto add = [&](const QObject* owner, const QString& text) {
    if (!text.isEmpty()) texts.push_back(owner->metaObject()->className() + (": " + text.toStdString()));
  };
  add(window, window->windowTitle());
  for (const QLabel* label : window->findChildren<QLabel*>()) add(label, label->text());
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button, button->text());
  for (const QGroupBox* group : window->findChildren<QGroupBox*>()) add(group, group->title());
  for (const QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) add(tabs, tabs->tabText(i));
  }
  for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
    for (int i = 0; i < combo->count(); ++i) add(combo, combo->itemText(i));
  }
  for (const QAction* action : window->findChildren<QAction*>()) add(action, action->text());
  for (const QWidget* widget : window->findChildren<QWidget*>()) add(widget, widget->toolTip());
  return texts;
}

class EnglishTest : public AppTest {
 protected:
  ui::Translations english_{Language::kEnglish, {LUM_TRANSLATIONS_DIR}};
};

TEST_F(EnglishTest, TheMainAndSettingsWindowsSpeakEnglish) {
  ASSERT_EQ(english_.Spoken(), Language::kEnglish) << "lum_en.qm not found in " << LUM_TRANSLATIONS_DIR;
  ASSERT_TRUE(Start());
  ASSERT_NE(app().SettingsWindow(), nullptr);
  ui::CLUMDlg* main = app().MainWindow();
  EXPECT_EQ(main->MenuBar()->actions()[0]->text(), QStringLiteral("&Camera"));
  std::vector<std::string> russian;
  for (const QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(app().SettingsWindow())}) {
    for (const std::string& text : VisibleTexts(window)) {
      if (HasCyrillic(QString::fromStdString(text))) russian.push_back(text);
    }
  }
  // Without a camera the camera page holds none of the value names of props.xml (data, not the program's texts).
  EXPECT_EQ(russian, std::vector<std::string>{});
  EXPECT_EQ(app().SettingsWindow()->windowTitle(), QStringLiteral("Settings"));
}

// With a camera, its controls show the shipped definitions' names and the library's words in English too;
// under the default language they stay as the definitions give them.
TEST_F(EnglishTest, TheCamerasControlsNameItsValuesInEnglish) {
  vcam::CameraSpec spec;
  vcam::Attach(spec);
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  std::vector<std::string> russian;
  std::vector<std::string> names;
  for (const QWidget* window : {static_cast<QWidget*>(app().MainWindow()), static_cast<QWidget*>(app().SettingsWindow())}) {
    for (const std::string& text : VisibleTexts(window)) {
      if (HasCyrillic(QString::fromStdString(text))) russian.push_back(text);
    }
    for (const ui::ValueSlider* slider : window->findChildren<ui::ValueSlider*>()) {
      names.push_back(slider->ValueName().toStdString());
      if (HasCyrillic(slider->ValueName())) russian.push_back("slider: " + names.back());
    }
  }
  EXPECT_EQ(russian, std::vector<std::string>{});
  EXPECT_NE(std::find(names.begin(), names.end(), "zoom step 0"), names.end()) << testing::PrintToString(names);
  auto* balance = app().SettingsWindow()->findChild<QComboBox*>(QString::number(2207));
  ASSERT_NE(balance, nullptr);
  EXPECT_NE(balance->findText(QStringLiteral("Daylight")), -1);
  EXPECT_EQ(CameraNameShown("Мой режим"), "Мой режим");  // a name of the user's own stays his
}

// The English texts are longer than the Russian ones in places: each caption of the main and settings windows
// must still be read whole in the place its template gives it.
TEST_F(EnglishTest, EveryCaptionOfTheWindowsFitsItsControl) {
  ASSERT_TRUE(Start());
  std::vector<std::string> clipped;
  std::vector<QWidget*> windows{app().MainWindow()};
  QTabWidget* tabs = app().SettingsWindow()->Tabs();
  for (int page = 0; page < tabs->count(); ++page) windows.push_back(tabs->widget(page));
  for (const QWidget* window : windows) {
    for (const QWidget* control : window->findChildren<QWidget*>()) {
      const auto* label = qobject_cast<const QLabel*>(control);
      const auto* button = qobject_cast<const QAbstractButton*>(control);
      const QString text = label != nullptr ? label->text() : button != nullptr ? button->text() : QString();
      if (text.trimmed().isEmpty() || (label != nullptr && label->wordWrap())) continue;
      // A push button's size hint has a minimum width of the style's; its text needs its own width only.
      const int needed = qobject_cast<const QPushButton*>(control) != nullptr
                             ? control->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6
                             : control->sizeHint().width();
      if (needed > control->width())
        clipped.push_back(text.toStdString() + " (" + std::to_string(needed) + " > " +
                          std::to_string(control->width()) + ")");
    }
  }
  EXPECT_EQ(clipped, std::vector<std::string>{});
}

TEST_F(EnglishTest, AnErrorBoxSpeaksEnglish) {
  ASSERT_TRUE(Start());
  // Started without a camera, LUM says it cannot show the live view.
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{"\nError:\tCannot start the live view.\nReason:\tNo camera connected."});
}

// Qt's own texts: a button box's Cancel in LUM's language, from Qt's translations (qt6-translations-l10n).
TEST(QtTextsTest, FollowLumsLanguage) {
  const struct {
    Language locale;
    const char* cancel;
  } cases[] = {{Language::kEnglish, "Cancel"}, {Language::kRussian, "Отмена"}, {Language::kOther, "Отмена"}};
  for (const auto& c : cases) {
    const ui::Translations translations(c.locale, {LUM_TRANSLATIONS_DIR});
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), c.cancel)
        << "Qt's translations in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
  }
  // Once the translations are gone, Qt speaks as written again.
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace lum::test
