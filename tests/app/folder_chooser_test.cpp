// The folder chooser: the history's rules over a settings store, and the dialog's result and messages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QPushButton>
#include <QTreeView>

#include "app_fixture.h"
#include "core/folder_history.h"
#include "core/memory_settings_store.h"
#include "ui/folder_chooser.h"

namespace lum::test {
namespace {

using MemoryStore = MemorySettingsStore;

// Checks the history alone over an in-memory store, then the dialog that reads and writes the same
// keys. ChooserHistory gives the rule tests a history with the key names and the limit of 50, and
// no existence check, as nothing is loaded into it. In the dialog tests a store, a message
// recorder and two real subfolders belong to the fixture. Stored folders must be in place before
// Open, and the store is read again once the dialog has ended.
FolderHistory ChooserHistory() {
  return FolderHistory({.section = "FolderHistory", .keyPrefix = "Folder", .maxItems = 50}, nullptr);
}

TEST(FolderHistoryRules, NewestFirstExactlyOnceTrimmedAndCutToTheMaximum) {
  FolderHistory history = ChooserHistory();
  // The list grows as /a, then /Photos /a, then /photos /Photos /a. The two blank strings add
  // nothing, and the last /a moves up instead of appearing twice.
  for (const char* folder : {"/a", "  /Photos\t", "/photos", "", "   ", "/a"}) history.Add(folder);
  // Case matters on Linux: /Photos and /photos are two folders; /a came again and went to the top.
  EXPECT_EQ(history.Entries(), (std::vector<std::string>{"/a", "/photos", "/Photos"}));
  EXPECT_EQ(history.Current(), "/a");

  FolderHistory full = ChooserHistory();
  for (int i = 0; i < 50; ++i) full.Add("/f" + std::to_string(i));
  // Fifty entries just fit, so it takes this 51st to push one out.
  full.Add("/new");
  ASSERT_EQ(full.Entries().size(), 50u);
  EXPECT_EQ(full.Entries().front(), "/new");
  EXPECT_EQ(full.Entries().back(), "/f1");  // the oldest, /f0, went

  FolderHistory list({}, nullptr);  // without a section strings are only appended
  list.Add("/b");
  list.Add("/b");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/b", "/b"}));
}

TEST(FolderHistoryRules, LoadSkipsMissingFoldersAndStopsAtAGapSaveRewritesTheKeys) {
  TempFolder folder;
  const std::string here = folder.path().string();
  MemoryStore store;
  // Folder0001 names a missing folder and is skipped without ending the list, so "/" behind it is
  // still found. The empty Folder0003 is the gap.
  store.values = {{"FolderHistory/Folder0000", here},         {"FolderHistory/Folder0001", "/no/such/folder"},
                  {"FolderHistory/Folder0002", "/"},          {"FolderHistory/Folder0003", ""},
                  {"FolderHistory/Folder0004", "/after/gap"}, {"FolderHistory/Folder", "/typed"}};
  FolderHistory history({.section = "FolderHistory", .keyPrefix = "Folder", .maxItems = 50, .checkExistence = true},
                        [](const std::string& path) { return std::filesystem::is_directory(path); });
  history.Load(store);
  EXPECT_EQ(history.Entries(), (std::vector<std::string>{here, "/"}));
  // The key without a number holds the current folder. It is not checked for existence and does
  // not join the entries.
  EXPECT_EQ(history.Current(), "/typed");
  EXPECT_EQ(history.NumberedKey(12), "Folder0012");

  // "/" moves from second place to the top and pushes the temporary folder to 0001. The whole map
  // is compared, so the old keys 0002 to 0004 must be gone too, or a later Load could read them.
  history.Save(store, "/");
  EXPECT_EQ(store.values,
            (std::map<std::string, std::string>{
                {"FolderHistory/Folder0000", "/"}, {"FolderHistory/Folder0001", here}, {"FolderHistory/Folder", "/"}}));
}

class FolderChooserTest : public ::testing::Test {
 protected:
  FolderChooserTest() {
    std::filesystem::create_directories(folder_.path() / "one");
    std::filesystem::create_directories(folder_.path() / "two");
  }
  std::string Sub(const char* name) const { return (folder_.path() / name).string(); }
  // open() returns at once, unlike exec(), so the test can drive the dialog itself. The dialog
  // works on the fixture's store and services, so it must not outlive them.
  std::unique_ptr<ui::DlgFolderChooser> Open(const std::string& initial) {
    auto chooser = std::make_unique<ui::DlgFolderChooser>(QString::fromStdString(initial), store_, services_);
    chooser->open();
    return chooser;
  }

  TempFolder folder_;
  MemoryStore store_;
  RecordingServices services_;
};

TEST_F(FolderChooserTest, OpensOnTheInitialFolderWithTheStoredHistoryAndTheTitle) {
  store_.values = {{"FolderHistory/Folder0000", Sub("two")}, {"FolderHistory/Folder0001", "/gone/folder"}};
  auto chooser = Open(Sub("one"));
  EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select Folder"));
  chooser->SetTitle(QStringLiteral("Выберите папку для хранения снимков."));
  EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Выберите папку для хранения снимков."));
  // The text is the folder passed in, not the newest history entry, and opening does not add it to
  // the list.
  EXPECT_EQ(chooser->Combo()->currentText().toStdString(), Sub("one"));
  ASSERT_EQ(chooser->Combo()->count(), 1);  // the folder that is gone is left out
  EXPECT_EQ(chooser->Combo()->itemText(0).toStdString(), Sub("two"));
  EXPECT_EQ(chooser->Combo()->maxVisibleItems(), 20);
  // Picking the history entry shows that folder.
  chooser->Combo()->activated(0);
  // The signal was emitted by hand because Qt sends activated only for a user's choice.
  EXPECT_EQ(chooser->Path().toStdString(), Sub("two"));
}

TEST_F(FolderChooserTest, OkReturnsTheFolderTheComboNamesAndRecordsItOnTop) {
  auto chooser = Open(Sub("one"));
  // Browsed to "one", then the path of "two" typed: OK gives "two", the folder the history records.
  chooser->Combo()->setEditText(QString::fromStdString(Sub("two")));
  // click() runs the handler before it returns, so the result and the store can be read straight
  // away.
  chooser->findChild<QPushButton*>(QStringLiteral("1003"))->click();
  EXPECT_EQ(chooser->result(), QDialog::Accepted);
  EXPECT_EQ(chooser->Path().toStdString(), Sub("two"));
  EXPECT_EQ(store_.values["FolderHistory/Folder0000"], Sub("two"));
  EXPECT_EQ(store_.values["FolderHistory/Folder"], Sub("two"));
  EXPECT_TRUE(services_.messages.empty());
}

// A file is no folder; a folder that is not there yet is offered to be made (declined: the dialog stays
// open; agreed: it is made and chosen); a folder no picture can be written in is refused now, with why.
TEST_F(FolderChooserTest, AFolderIsMadeWhenTheUserAgreesAndOneThatCannotTakePicturesIsRefused) {
  folder_.Write("file.txt", "x");
  auto chooser = Open(Sub("one"));
  chooser->Combo()->setEditText(QString::fromStdString(Sub("file.txt")));
  chooser->Accept();
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(services_.messages.back(), "The folder '" + Sub("file.txt") + "' isn't accessible.");

  const std::string session = Sub("Сессия 1/день 2");
  services_.yes = false;
  chooser->Combo()->setEditText(QString::fromStdString(session));
  chooser->Accept();
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(services_.questions.back(), "Папки " + session + " нет. Создать её?");
  EXPECT_FALSE(std::filesystem::exists(session));
  EXPECT_TRUE(store_.values.empty());

  if (::geteuid() != 0) {  // root writes anywhere: the refusal is a user's
    const std::string locked = Sub("locked");
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    chooser->Combo()->setEditText(QString::fromStdString(locked));
    chooser->Accept();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_NE(services_.messages.back().find("В папку " + locked + " нельзя записывать снимки."), std::string::npos);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  }

  services_.yes = true;
  chooser->Combo()->setEditText(QString::fromStdString(session));
  chooser->Accept();
  EXPECT_EQ(chooser->result(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::is_directory(session));
  EXPECT_EQ(chooser->Path().toStdString(), session);
}

}  // namespace
}  // namespace lum::test
