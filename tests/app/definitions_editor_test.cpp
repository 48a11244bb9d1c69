// The property definitions editor from the program: the camera menu opens it, and the names edited there
// show on the camera page as soon as it is closed.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app_fixture.h"
#include "camera/editor/modal_steps.h"
#include "catalog/properties.h"
#include "core/resource_ids.h"
#include "ui/lum_dlg.h"

namespace lum::test {
namespace {

using camera::editortest::OnModal;

QAction* MenuAction(QMenuBar* bar, int command) {
  for (QAction* menu : bar->actions()) {
    if (menu->menu() == nullptr) continue;
    for (QAction* action : menu->menu()->actions())
      if (action->data().toInt() == command) return action;
  }
  return nullptr;
}

// In the editor: edits the definition of `code`, renaming the value called `from` to `to`, and closes.
// `renamed` receives the renamed value's number.
void RenameValue(const QString& code, const QString& from, const QString& to, int& renamed) {
  OnModal(QStringLiteral("1000"), [=, &renamed](QDialog& editor) {
    auto* list = editor.findChild<QTableWidget*>(QStringLiteral("1000"));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 0)->text() == code) list->selectRow(row);
    OnModal(QStringLiteral("1001"), [=, &renamed](QDialog& values) {
      auto* text = values.findChild<QPlainTextEdit*>(QStringLiteral("1009"));
      QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
      for (QString& line : lines) {
        if (line.section(QLatin1Char('\t'), 1) != from) continue;
        const QString number = line.section(QLatin1Char('\t'), 0, 0);
        renamed = number.toInt(nullptr, 16);
        line = number + '\t' + to;
      }
      text->setPlainText(lines.join(QLatin1Char('\n')));
      values.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    editor.findChild<QPushButton*>(QStringLiteral("1002"))->click();
    editor.findChild<QPushButton*>(QStringLiteral("2"))->click();
  });
}

using DefinitionsEditorTest = AppTest;

TEST_F(DefinitionsEditorTest, ARenamedWhiteBalanceValueShowsOnTheCameraPageWhenTheEditorCloses) {
  auto camera = vcam::Attach();
  ASSERT_TRUE(Start());
  ASSERT_NE(shell().CurrentCamera(), nullptr);
  auto* whiteBalance = Control<QComboBox>(CameraPage(), id::kWhiteBalanceCombo);
  const std::vector<std::string> before = Items(whiteBalance);
  ASSERT_GE(before.size(), 2u);

  QAction* item = MenuAction(app().MainWindow()->MenuBar(), id::kCommandPropertyDefinitions);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Определения свойств…"));
  int renamed = -1;
  RenameValue(QStringLiteral("0xd013"), QString::fromStdString(before[1]), QStringLiteral("Мой свет"), renamed);
  item->trigger();

  std::vector<std::string> expected = before;
  expected[1] = "Мой свет";
  EXPECT_EQ(Items(whiteBalance), expected);
  EXPECT_TRUE(whiteBalance->isEnabled());
  // The renamed item writes the value it stands for.
  ASSERT_GE(renamed, 0);
  whiteBalance->setCurrentIndex(1);
  emit whiteBalance->activated(1);
  EXPECT_EQ(camera->PropertyValue(catalog::prop::WhiteBalance), renamed);
  EXPECT_TRUE(services_.messages.empty());
}

}  // namespace
}  // namespace lum::test
