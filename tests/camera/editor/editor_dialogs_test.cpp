// The definitions editor's dialogs on the offscreen platform over the library's definitions map, with
// recorded file dialogs and error boxes: the list, add, edit, delete, load and save, the failures the user
// is told about, and the editor opened through CamCtrl from its own library.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <deque>

#include "camera/camera.h"
#include "camera/properties/property_test_support.h"
#include "editor/dlg_properties.h"
#include "editor/dlg_values.h"
#include "editor/editor_services.h"
#include "modal_steps.h"
#include "properties/editor_host.h"

namespace camera::editortest {
namespace {

using proptest::kUInt16;
using proptest::kUInt8;
using proptest::NamedList;
using proptest::NamedRange;
using Strings = std::vector<std::string>;

// These tests drive the editor's widgets by number over one process-wide definitions map and read
// the outcome back from the list, from the map and from this class, which stands in for the user
// at file dialogs and error boxes. A command that opens a modal dialog holds its caller until that
// dialog closes. The step that works the dialog is therefore queued with OnModal first and runs
// inside the nested event loop. The final test replaces this scripted class with the real Qt
// services.
class RecordedServices : public EditorServices {
 public:
  std::optional<QString> SaveFileName(QWidget*, const QString& initial) override { return Answer("save", initial); }
  std::optional<QString> OpenFileName(QWidget*, const QString& initial) override { return Answer("open", initial); }
  void ShowError(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }

  // An exhausted queue answers like a Cancel too, so a file dialog that a test did not plan for
  // ends without touching a file.
  std::deque<std::optional<QString>> answers;  // the files "chosen", in order; nothing is a Cancel
  Strings asked;                               // "open <initial file>", "save <initial file>"
  Strings errors;

 private:
  // The question is recorded before the answer is looked up, so `asked` also holds the dialogs
  // that were cancelled.
  std::optional<QString> Answer(const char* kind, const QString& initial) {
    asked.push_back(std::string(kind) + " " + initial.toStdString());
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Controls carry their numeric id as object name, so id 7 is searched as "7", at any depth below
// the parent. A missing control is reported with its id before the caller receives the null
// pointer.
template <typename Widget>
Widget* Child(QWidget& parent, int id) {
  auto* widget = parent.findChild<Widget*>(QString::number(id));
  EXPECT_NE(widget, nullptr) << "no control " << id;
  return widget;
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The fixture gives a test its own program folder, log and scripted services. The definitions map
// is not a member: it is shared by the whole process, so a test fills it itself and the destructor
// empties it.
class EditorDialogTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the folder already exists. The variable has to be
  // set before a dialog is made, since the first file offered is props.xml in this folder.
  EditorDialogTest() { ::setenv("LUM_HOME", folder_.path().c_str(), 1); }
  ~EditorDialogTest() override {
    ::unsetenv("LUM_HOME");
    // Without this the definitions of one test would show up as rows in the next one.
    proptest::SetDefinitions({});
  }

  // Tests that need rows fill the map before this call and check the list straight after it.
  void Open() {
    dialog_ = std::make_unique<DlgProperties>(host_, services_);
    dialog_->show();
  }
  QTableWidget* List() { return Child<QTableWidget>(*dialog_, DlgProperties::kList); }
  QPushButton* Button(int id) { return Child<QPushButton>(*dialog_, id); }
  Strings Column(int column) {
    Strings texts;
    for (int row = 0; row < List()->rowCount(); ++row) texts.push_back(List()->item(row, column)->text().toStdString());
    return texts;
  }
  // Going through the selection model with the Select flag adds each row to those already chosen,
  // which is how {1, 3} end up selected together. The clearing first drops what an earlier step
  // left selected.
  void Select(std::initializer_list<int> rows) {
    List()->clearSelection();
    for (const int row : rows)
      List()->selectionModel()->select(List()->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Runs `step` in the definition dialog that `command` opens.
  void InValuesDialog(int command, std::function<void(QDialog&)> step) {
    // The order matters: the click returns only after the definition dialog has closed, so a step
    // queued after it would come too late.
    OnModal(QString::number(DlgValues::kId), std::move(step));
    Button(command)->click();
  }
  static std::string Status(QDialog& values) { return Child<QLabel>(values, DlgValues::kStatus)->text().toStdString(); }
  // Only the widgets change here; nothing is checked or stored until a test clicks OK. A type name
  // that is not offered gives index -1, which leaves the box without a choice.
  static void Fill(QDialog& values, const QString& code, const QString& name, const QString& type,
                   const QString& text) {
    Child<QLineEdit>(values, DlgValues::kCode)->setText(code);
    Child<QLineEdit>(values, DlgValues::kName)->setText(name);
    auto* types = Child<QComboBox>(values, DlgValues::kDataType);
    types->setCurrentIndex(types->findText(type));
    Child<QPlainTextEdit>(values, DlgValues::kValues)->setPlainText(text);
  }
  // Looking up the common base class lets one helper press push buttons and radio buttons alike. A
  // disabled button ignores click().
  static void Click(QDialog& dialog, int id) { Child<QAbstractButton>(dialog, id)->click(); }

  proptest::TempFolder folder_;
  proptest::CapturedLog log_;
  DefMapEditorHost host_;
  RecordedServices services_;
  // Declared last so that it is destroyed first, while the host and the services it was built with
  // still exist.
  std::unique_ptr<DlgProperties> dialog_;
};

// A code without a definition gives "(none)", so a failed comparison prints a readable text
// instead of dereferencing null.
std::wstring NameOf(std::uint16_t code) {
  const auto definition = defMap.Find(code);
  return definition ? definition->m_name : L"(none)";
}

// The result is empty for an unknown code as well as for a definition that is not an Enum, because
// the cast of a null pointer is null too.
std::vector<std::wstring> ValueNames(std::uint16_t code) {
  std::vector<std::wstring> names;
  const auto definition = defMap.Find(code);
  if (const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition.get()))
    for (const auto& value : list->m_availProps) names.push_back(value.Name());
  return names;
}

TEST_F(EditorDialogTest, ListsHighestCodeFirstAndAddsADefinitionOnceItIsRight) {
  // The codes go in ascending here, while the list is expected to show them descending.
  proptest::SetDefinitions(
      {{0xD01C, NamedList(kUInt16, {{0x64, L"100"}}, L"ISO")}, {0xD01E, NamedRange(kUInt16, L"Выдержка")}});
  Open();
  EXPECT_EQ(Column(0), (Strings{"0xd01e", "0xd01c"}));
  EXPECT_EQ(Column(1), (Strings{"Выдержка", "ISO"}));
  EXPECT_EQ(Column(2), (Strings{"Range", "Enum"}));
  // Nothing is selected yet, and both commands need a row to work on.
  EXPECT_FALSE(Button(DlgProperties::kEdit)->isEnabled());
  EXPECT_FALSE(Button(DlgProperties::kDelete)->isEnabled());

  InValuesDialog(DlgProperties::kAdd, [](QDialog& values) {
    auto* types = Child<QComboBox>(values, DlgValues::kDataType);
    Strings offered;
    for (int i = 0; i < types->count(); ++i) offered.push_back(types->itemText(i).toStdString());
    // The names are ordered as text, not by size: prInt8 follows prInt32 because '8' sorts after
    // '3'.
    EXPECT_EQ(offered,
              (Strings{"prInt16", "prInt32", "prInt8", "prUInt16", "prUInt32", "prUInt64", "prUInt8", "prWString"}));
    // No type is preselected, so a new definition cannot get one by accident.
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_TRUE(Child<QLineEdit>(values, DlgValues::kCode)->isEnabled());
    EXPECT_FALSE(Child<QPlainTextEdit>(values, DlgValues::kValues)->isEnabled());
    EXPECT_EQ(Status(values), "Ok. Waiting for user actions.");

    // OK on the untouched form names the missing kind first and leaves the dialog open for the
    // next tries.
    Click(values, DlgValues::kOk);
    EXPECT_EQ(Status(values), "It is necessary to choose Property type!");
    // A Range refused for its code, then an Enum: the OK that stores it decides the kind.
    Click(values, DlgValues::kRange);
    // The code lacks its 0x prefix, which is enough to refuse it although the digits are valid
    // hexadecimal.
    Fill(values, "d040", "Эффект", "prUInt8", "");
    Click(values, DlgValues::kOk);
    EXPECT_EQ(Status(values), "Input correct Property code!");
    // Switching the kind also clears the old complaint from the status line and opens the value
    // list for typing.
    Click(values, DlgValues::kEnum);
    EXPECT_EQ(Status(values), "Ok. Waiting for user actions.");
    EXPECT_TRUE(Child<QPlainTextEdit>(values, DlgValues::kValues)->isEnabled());
    // Only the low 16 bits of the code are kept: 0x1d040 is stored as 0xd040, the row expected
    // below.
    Fill(values, "0x1d040", "Эффект", "prUInt8", "0x0\tВыкл\n0x1\tЯркий");
    Click(values, DlgValues::kOk);
    EXPECT_FALSE(values.isVisible());
  });
  // The new row takes its place by code, ahead of 0xd01e, not at the end of the list.
  EXPECT_EQ(Column(0), (Strings{"0xd040", "0xd01e", "0xd01c"}));
  EXPECT_EQ(Column(2)[0], "Enum");
  EXPECT_EQ(ValueNames(0xD040), (std::vector<std::wstring>{L"Выкл", L"Яркий"}));
}

TEST_F(EditorDialogTest, EditingChangesTheDefinitionOnlyAtASuccessfulOk) {
  proptest::SetDefinitions({{0xD013, NamedList(kUInt16, {{1, L"Авто"}, {4, L"Лампы"}}, L"Баланс белого")},
                            {0xD008, NamedRange(kUInt8, L"Размер")}});
  Open();
  // Row 0 is 0xD013, since the higher code is listed first.
  Select({0});
  ASSERT_TRUE(Button(DlgProperties::kEdit)->isEnabled());
  InValuesDialog(DlgProperties::kEdit, [](QDialog& values) {
    // An existing definition keeps its code, kind and data type; just the name and the values can
    // be edited.
    for (const int fixed : {DlgValues::kCode, DlgValues::kEnum, DlgValues::kRange, DlgValues::kDataType})
      EXPECT_FALSE(Child<QWidget>(values, fixed)->isEnabled()) << fixed;
    EXPECT_EQ(Child<QLineEdit>(values, DlgValues::kCode)->text(), "0xd013");
    EXPECT_EQ(Child<QLineEdit>(values, DlgValues::kName)->text(), "Баланс белого");
    EXPECT_TRUE(Child<QRadioButton>(values, DlgValues::kEnum)->isChecked());
    EXPECT_EQ(Child<QComboBox>(values, DlgValues::kDataType)->currentText(), "prUInt16");
    auto* text = Child<QPlainTextEdit>(values, DlgValues::kValues);
    EXPECT_TRUE(text->isEnabled());
    // The text form has one value per line: the number in hexadecimal, a tab, then the name.
    EXPECT_EQ(text->toPlainText(), "0x1\tАвто\n0x4\tЛампы");
    // A failed OK, then Cancel: nothing of the edit is kept.
    Child<QLineEdit>(values, DlgValues::kName)->setText("Changed");
    text->setPlainText("0x1\tAuto\nLamps");
    Click(values, DlgValues::kOk);
    EXPECT_EQ(Status(values), "Input correct value in line 2!");
    Click(values, DlgValues::kCancel);
  });
  EXPECT_EQ(NameOf(0xD013), L"Баланс белого");
  EXPECT_EQ(ValueNames(0xD013), (std::vector<std::wstring>{L"Авто", L"Лампы"}));

  Select({0});
  InValuesDialog(DlgProperties::kEdit, [](QDialog& values) {
    Child<QPlainTextEdit>(values, DlgValues::kValues)->setPlainText("0x1\tАвто\n0x4\tЛампы накаливания");
    Click(values, DlgValues::kOk);
  });
  // Only the second name changed; the values keep the order of their lines.
  EXPECT_EQ(ValueNames(0xD013), (std::vector<std::wstring>{L"Авто", L"Лампы накаливания"}));
  EXPECT_EQ(Column(0), (Strings{"0xd013", "0xd008"}));

  // A Range: nothing to list, OK stores it unchanged.
  Select({1});
  InValuesDialog(DlgProperties::kEdit, [](QDialog& values) {
    EXPECT_TRUE(Child<QRadioButton>(values, DlgValues::kRange)->isChecked());
    EXPECT_FALSE(Child<QPlainTextEdit>(values, DlgValues::kValues)->isEnabled());
    Click(values, DlgValues::kOk);
    EXPECT_FALSE(values.isVisible());
  });
  EXPECT_EQ(defMap.Find(0xD008)->Kind(), 2);
}

TEST_F(EditorDialogTest, DeletesTheSelectedRowsButNeverCodeZero) {
  proptest::SetDefinitions({{0, NamedRange(kUInt8, L"zero")},
                            {0xD006, NamedRange(kUInt8, L"a")},
                            {0xD008, NamedRange(kUInt8, L"b")},
                            {0xD00A, NamedRange(kUInt8, L"c")}});
  Open();
  ASSERT_EQ(Column(0), (Strings{"0xd00a", "0xd008", "0xd006", "0x0"}));
  // Rows 1 and 3 are 0xd008 and 0x0. The first goes and code zero stays, although both were
  // selected.
  Select({1, 3});
  Button(DlgProperties::kDelete)->click();
  EXPECT_EQ(Column(0), (Strings{"0xd00a", "0xd006", "0x0"}));
  // No selection survives the deletion, so a second click cannot remove a neighbouring row.
  EXPECT_FALSE(Button(DlgProperties::kDelete)->isEnabled());

  Select({0});
  // The key is sent to the list, not to the button, and needs no confirmation.
  QTest::keyClick(List(), Qt::Key_Delete);  // the Delete key anywhere in the dialog
  EXPECT_EQ(Column(0), (Strings{"0xd006", "0x0"}));
  EXPECT_EQ(defMap.Snapshot().size(), 2u);

  // The row of code 0 opens an empty form.
  Select({1});
  // Code 0 counts as no definition: the name "zero" stored under it is not loaded, and the code
  // field is open as it is for a new entry.
  InValuesDialog(DlgProperties::kEdit, [](QDialog& values) {
    EXPECT_EQ(Child<QLineEdit>(values, DlgValues::kCode)->text(), "");
    EXPECT_TRUE(Child<QLineEdit>(values, DlgValues::kCode)->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(values, DlgValues::kRange)->isChecked());
    Click(values, DlgValues::kCancel);
  });
}

TEST_F(EditorDialogTest, TheShippedFileLoadsAndSavesByteForByte) {
  const auto shipped = proptest::ShippedDefinitionsFile();
  const auto copy = folder_.path() / "copy.xml";
  // The first answer goes to the load and the second to the save, so the order has to match the
  // clicks below.
  services_.answers = {Q(shipped), Q(copy)};
  Open();
  ASSERT_EQ(List()->rowCount(), 0);
  Button(DlgProperties::kLoad)->click();
  EXPECT_EQ(List()->rowCount(), 16);  // the fifteen of the camera page and the metering
  EXPECT_EQ(Column(0).front(), "0xd041");
  Button(DlgProperties::kSave)->click();
  // Equality of the bytes covers order, indentation and encoding as well, which comparing the
  // loaded definitions would miss.
  EXPECT_EQ(proptest::ReadFile(copy), proptest::ReadFile(shipped));
  // The dialogs start at the program folder's file, then at the file chosen last.
  EXPECT_EQ(services_.asked, (Strings{"open " + (folder_.path() / "props.xml").string(), "save " + shipped.string()}));
  EXPECT_TRUE(services_.errors.empty());
}

TEST_F(EditorDialogTest, FailedLoadsAndSavesAreShownAndChangeNothing) {
  proptest::SetDefinitions({{0xD006, NamedList(kUInt8, {{1, L"Low"}}, L"Quality")}});
  const std::string shipped = proptest::ReadFile(proptest::ShippedDefinitionsFile());
  const auto cut = folder_.path() / "cut.xml";
  // The marker is 20 characters long, so the cut falls 20 bytes behind it, in the middle of the
  // document. Entries before the cut are intact, yet none of them may be taken over.
  proptest::WriteFile(cut, shipped.substr(0, shipped.find("<first>53256</first>") + 40));
  // No temporary name fits beside this one: the save fails before anything is renamed.
  const auto kept = folder_.path() / (std::string(250, 'k') + ".xml");
  // The name has 254 bytes, one less than the 255 that common Linux file systems allow, so a
  // longer sibling name cannot be created.
  proptest::WriteFile(kept, "the user's file");
  services_.answers = {Q(cut), Q(kept), std::nullopt};
  Open();

  Button(DlgProperties::kLoad)->click();
  ASSERT_EQ(services_.errors.size(), 1u);
  // rfind with position 0 matches at the start only, which makes this a prefix test. The reason
  // after it is left open because its wording comes from elsewhere.
  EXPECT_EQ(
      services_.errors[0].rfind("Can not load properties definitions from file: \"" + cut.string() + "\", Reason: ", 0),
      0u);
  EXPECT_EQ(Column(1), (Strings{"Quality"}));
  EXPECT_EQ(ValueNames(0xD006), (std::vector<std::wstring>{L"Low"}));

  Button(DlgProperties::kSave)->click();
  ASSERT_EQ(services_.errors.size(), 2u);
  EXPECT_EQ(
      services_.errors[1].rfind("Can not save properties definitions to file: \"" + kept.string() + "\", Reason: ", 0),
      0u);
  // The old content is still there, so the target was not opened for writing before the failure.
  EXPECT_EQ(proptest::ReadFile(kept), "the user's file");
  // Both failures are in the log as well.
  EXPECT_NE(log_.Text().find("Can not load properties definitions from file"), std::string::npos);
  EXPECT_NE(log_.Text().find("Can not save properties definitions to file"), std::string::npos);

  // A cancelled dialog does nothing.
  Button(DlgProperties::kLoad)->click();
  EXPECT_EQ(services_.errors.size(), 2u);
  // The path follows the last file chosen, even though saving to it failed, and the Cancel leaves
  // it alone.
  EXPECT_EQ(dialog_->CurrentPath(), Q(kept));
}

TEST_F(EditorDialogTest, CamCtrlOpensTheEditorFromItsOwnLibrary) {
  proptest::SetDefinitions({{0xD01C, NamedList(kUInt16, {}, L"ISO")}});
  bool opened = false;
  // The editor is made inside the library here, so the test can reach it only as the active modal
  // dialog with this object name.
  OnModal(QString::number(DlgProperties::kId), [&opened](QDialog& dialog) {
    opened = true;
    EXPECT_EQ(dialog.windowTitle(), "Edit camera properties...");
    auto* list = Child<QTableWidget>(dialog, DlgProperties::kList);
    EXPECT_EQ(list->rowCount(), 1);
    // Leaving through Exit ends the modal loop and lets CallDialogProperties return.
    Click(dialog, DlgProperties::kExit);
  });
  CamCtrl::CallDialogProperties();
  // The flag proves that the step ran; a call that returned without showing a dialog would skip
  // the checks inside it.
  EXPECT_TRUE(opened);
  EXPECT_EQ(log_.Text().find("Can not open properties definitions editor"), std::string::npos) << log_.Text();
}

TEST(QtEditorServices, XmlFileDialogsStartAtTheGivenFileAndErrorsAreModalBoxes) {
  proptest::TempFolder folder;
  const QString initial = Q(folder.path() / "props.xml");
  QtEditorServices services;
  // Capturing by reference works because SaveFileName below blocks until the dialog has closed,
  // while these locals are alive.
  OnModal(QString::fromUtf8(kEditorFileDialogName), [&](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(files.nameFilters(), QStringList{"XML (*.xml)"});
    EXPECT_EQ(files.defaultSuffix(), "xml");
    EXPECT_FALSE(files.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(files.directory().absolutePath(), Q(folder.path()));
    EXPECT_EQ(files.selectedFiles(), QStringList{initial});
    // The name has no extension, so the default suffix must turn it into saved.xml.
    files.selectFile("saved");
    // The call goes through the QDialog reference because QFileDialog declares accept as
    // protected; being virtual, it still reaches that override.
    dialog.accept();  // QFileDialog::accept checks the chosen name
  });
  EXPECT_EQ(services.SaveFileName(nullptr, initial), Q(folder.path() / "saved.xml"));

  OnModal(QString::fromUtf8(kEditorFileDialogName), [](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(files.nameFilters(), QStringList{"XML (*.xml)"});
    files.reject();
  });
  // A rejected dialog gives no value rather than an empty file name.
  EXPECT_EQ(services.OpenFileName(nullptr, initial), std::nullopt);

  OnModal(QString::fromUtf8(kEditorErrorBoxName), [](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    EXPECT_EQ(box.windowTitle(), "Edit camera properties...");
    EXPECT_EQ(box.text(), "Can not save: disk full");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    // Pressing Ok closes the box, and only then does ShowError return.
    box.button(QMessageBox::Ok)->click();
  });
  services.ShowError(nullptr, "Can not save: disk full");
}

}  // namespace
}  // namespace camera::editortest
