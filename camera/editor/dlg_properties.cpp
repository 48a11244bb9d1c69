/*
 * Shows the definitions as a table and turns each button, key or double click into a call on the
 * host, which holds the data. The table is only a copy, rebuilt by FillDefinitionList after the
 * commands that may change the definitions. A selection reaches the host as property codes, read
 * back from the first column's items, so it does not depend on how the host orders its rows. Load
 * and Save ask the services for a file name, share one remembered path and report a failure in an
 * error box.
 */
#include "editor/dlg_properties.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

#include "editor/dlg_values.h"
#include "editor/editor_services.h"

namespace camera {

namespace {

constexpr int kColumnWidth = 100;

QPushButton* MakeButton(QWidget* parent, int id, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::number(id));
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // one of these, such as Add.
  button->setAutoDefault(false);
  return button;
}

// PathBytes is the reverse; both use QFile's file name encoding, so the path handed to the host is
// in the form the file system expects.
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

DlgProperties::DlgProperties(DefinitionsEditorHost& host, EditorServices& services, QWidget* parent)
    : QDialog(parent), host_(host), services_(services), currentPath_(PathText(host.DefaultFile())) {
  setObjectName(QString::number(kId));
  setWindowTitle(QString::fromUtf8(kEditorCaption));

  list_ = new QTableWidget(0, 3, this);
  list_->setObjectName(QString::number(kList));
  list_->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Type")});
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->setWordWrap(false);

  auto* add = MakeButton(this, kAdd, "Add");
  edit_ = MakeButton(this, kEdit, "Edit");
  delete_ = MakeButton(this, kDelete, "Delete");
  auto* load = MakeButton(this, kLoad, "Load");
  auto* save = MakeButton(this, kSave, "Save");
  auto* exit = MakeButton(this, kExit, "Exit");

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {add, edit_, delete_}) buttons->addWidget(button);
  buttons->addSpacing(10);
  buttons->addWidget(load);
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(exit);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(624, 398);

  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(edit_, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDeleteSelected(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoadFile(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSaveFile(); });
  // Rejecting takes nothing back: the other commands have already reached the host.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { OnEdit(); });

  // Comes after the widgets are made, since it fills list_ and ends in UpdateButtons, which uses
  // edit_ and delete_.
  FillDefinitionList();
}

void DlgProperties::keyPressEvent(QKeyEvent* event) {
  // The Delete key deletes the selected rows wherever the focus is in the dialog.
  if (event->key() == Qt::Key_Delete) {
    OnDeleteSelected();
    return;
  }
  // The base class handles the other keys, among them Escape, which rejects the dialog.
  QDialog::keyPressEvent(event);
}

void DlgProperties::FillDefinitionList() {
  list_->clearContents();
  const std::vector<DefinitionRow> rows = host_.Rows();
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const DefinitionRow& definition = rows[static_cast<std::size_t>(row)];
    auto* code = new QTableWidgetItem(QString::fromStdWString(definition.codeText));
    // The code is kept as a number beside its display text, so SelectedCodes need not parse the
    // text.
    code->setData(Qt::UserRole, definition.code);
    // The table takes ownership of the items. Sorting must stay off while rows are filled: with it
    // on, setItem could move the row before its other cells are set.
    list_->setItem(row, 0, code);
    list_->setItem(row, 1, new QTableWidgetItem(QString::fromStdWString(definition.name)));
    list_->setItem(row, 2, new QTableWidgetItem(QString::fromStdWString(definition.kind)));
  }
  // The first fill brings no selection signal, so the buttons are set here as well.
  UpdateButtons();
}

void DlgProperties::UpdateButtons() {
  const bool selected = list_->selectionModel()->hasSelection();
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

std::vector<std::uint16_t> DlgProperties::SelectedCodes() const {
  std::set<int> rows;
  // Whole rows are selected, so each row gives one index per column. The set folds these together
  // and sorts them: rows 4 and 1 give six indexes, then {1, 4}, and the codes in that order.
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) rows.insert(index.row());
  std::vector<std::uint16_t> codes;
  for (const int row : rows) {
    if (const QTableWidgetItem* code = list_->item(row, 0))
      codes.push_back(static_cast<std::uint16_t>(code->data(Qt::UserRole).toUInt()));
  }
  return codes;
}

void DlgProperties::OnAdd() {
  DlgValues values(host_, std::nullopt, this);
  // A cancelled dialog has stored nothing, so the table and its selection can stay as they are.
  if (values.exec() == QDialog::Accepted) FillDefinitionList();
}

void DlgProperties::OnEdit() {
  const std::vector<std::uint16_t> selected = SelectedCodes();
  // A double click comes here without passing the Edit button's enabled state, and front() needs
  // at least one code. With several rows selected, only the topmost is edited.
  if (selected.empty()) return;
  DlgValues values(host_, selected.front(), this);
  values.exec();
  FillDefinitionList();
}

void DlgProperties::OnDeleteSelected() {
  // The Delete key works even while the Delete button is disabled, so the host may be given an
  // empty list.
  host_.Delete(SelectedCodes());
  FillDefinitionList();
}

void DlgProperties::OnLoadFile() {
  const std::optional<QString> chosen = services_.OpenFileName(this, currentPath_);
  if (!chosen) return;
  // Remembered before the outcome is known, so after a failure the next file dialog starts at this
  // file again.
  currentPath_ = *chosen;
  const FileOutcome outcome = host_.Load(PathBytes(currentPath_));
  FillDefinitionList();  // the list shows the definitions as they are, loaded or not
  if (!outcome.ok) services_.ShowError(this, QString::fromStdString(outcome.message));
}

void DlgProperties::OnSaveFile() {
  const std::optional<QString> chosen = services_.SaveFileName(this, currentPath_);
  if (!chosen) return;
  currentPath_ = *chosen;
  const FileOutcome outcome = host_.Save(PathBytes(currentPath_));
  FillDefinitionList();
  if (!outcome.ok) services_.ShowError(this, QString::fromStdString(outcome.message));
}

}  // namespace camera
