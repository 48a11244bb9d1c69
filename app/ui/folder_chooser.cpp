/*
 * Lets the user pick a folder by browsing a tree, choosing a remembered one or typing a name. The
 * tree's current folder is mirrored into path_ and the combo's text, and a history pick moves the
 * tree in turn. Accept reads the combo's text, not the tree, so typed text wins. The history is
 * loaded once in the constructor and saved only after a folder is accepted.
 */
#include "ui/folder_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "core/chosen_folder.h"
#include "core/services.h"
#include "core/shooting_texts.h"
#include "ui/dialog_units.h"

namespace lum::ui {

namespace {

constexpr std::size_t kHistoryLimit = 50;
constexpr int kVisibleRows = 20;

bool IsFolder(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

// The folder itself when it exists, else its nearest existing parent.
QString ExistingFolder(QString folder) {
  // The path is made absolute and clean first, so that each pass climbs exactly one level. If only
  // /home exists, /home/a/b becomes /home/a and then /home.
  folder = QDir::cleanPath(QDir(folder).absolutePath());
  while (!QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).path();
    // A root is its own parent; without this test a missing root would loop forever.
    if (parent == folder) return QDir::rootPath();
    folder = parent;
  }
  return folder;
}

}  // namespace

DlgFolderChooser::DlgFolderChooser(const QString& initialFolder, SettingsStore& store, Services& services,
                                   QWidget* parent)
    : QDialog(parent),
      store_(store),
      services_(services),
      history_({.section = "FolderHistory", .keyPrefix = "Folder", .keepCurrent = true}, IsFolder) {
  SetTitle({});
  setSizeGripEnabled(true);
  const DialogUnits du(font());

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
  model_->setRootPath(QDir::rootPath());
  tree_ = new QTreeView(this);
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setMinimumSize(du.Size(300, 150));

  auto* label = new QLabel(QStringLiteral("Folder &name:"), this);
  label->setObjectName(QStringLiteral("1001"));
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("1002"));
  combo_->setEditable(true);
  // Enter in the edit field must not add the typed text to the list, which holds the loaded
  // history.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setMaxVisibleItems(kVisibleRows);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  label->setBuddy(combo_);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1003"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  // Otherwise Cancel would become the default button while focused, and Enter would press it
  // instead of OK.
  cancel->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(tree_, 0, 0, 1, 4);
  layout->addWidget(label, 1, 0);
  layout->addWidget(combo_, 1, 1);
  layout->addWidget(ok, 1, 2);
  layout->addWidget(cancel, 1, 3);
  resize(du.Size(381, 220));

  history_.SetMaximum(kHistoryLimit);
  history_.SetCheckExistence(true);
  history_.Load(store_);
  for (const std::string& entry : history_.Entries()) combo_->addItem(QString::fromStdString(entry));
  // This text remains only if ShowFolder below finds no valid index; otherwise the folder's path
  // replaces it.
  combo_->setEditText(history_.Entries().empty() ? QString::fromStdString(history_.Current())
                                                 : QString::fromStdString(history_.Entries().front()));

  // The selection model belongs to the model set above, so this connection has to follow setModel.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnFolderSelected(); });
  connect(combo_, &QComboBox::activated, this, [this](int index) { OnHistoryPicked(index); });
  connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  ShowFolder(initialFolder);
  combo_->setFocus();
}

DlgFolderChooser::~DlgFolderChooser() = default;

void DlgFolderChooser::SetTitle(const QString& title) {
  setWindowTitle(title.isEmpty() ? QStringLiteral("Select Folder") : title);
}

void DlgFolderChooser::ShowFolder(const QString& folder) {
  const QModelIndex index = model_->index(ExistingFolder(folder));
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  // Called directly because setting the index that is already current emits no currentChanged, and
  // the combo would keep its old text.
  OnFolderSelected();
}

void DlgFolderChooser::OnFolderSelected() {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return;
  // Browsing alone changes path_, which also serves as the base for relative names in Accept.
  path_ = model_->filePath(index);
  combo_->setEditText(path_);
}

void DlgFolderChooser::OnHistoryPicked(int index) {
  const QString picked = combo_->itemText(index);
  // A folder removed since the list was loaded leaves the tree and path_ as they were.
  if (QFileInfo(picked).isDir()) ShowFolder(picked);
}

// With /home/a shown, typing b/../c gives /home/a/c, while an absolute path ignores the folder
// shown. Blank text is caught before it could resolve to the shown folder itself.
void DlgFolderChooser::Accept() {
  const QString typed = combo_->currentText().trimmed();
  // A relative name is taken inside the folder shown.
  const QString folder = typed.isEmpty() ? QString() : QDir::cleanPath(QDir(path_).absoluteFilePath(typed));
  if (folder.isEmpty()) {
    services_.MessageBox(text::FolderNotAccessible(combo_->currentText().toStdString()));
    return;
  }
  // On refusal the dialog stays open, with path_ and the stored history unchanged.
  if (!AcceptChosenFolder(services_, folder.toStdString())) return;
  history_.Save(store_, folder.toStdString());
  path_ = folder;
  accept();
}

}  // namespace lum::ui
