/*
 * Answers the editor's requests for a file name or an error box with Qt dialogs, each run modally,
 * so a call returns only once the user has closed the dialog. Opening and saving share ChooseFile
 * and differ only in the accept mode.
 */
#include "editor/editor_services.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace camera {

namespace {

std::optional<QString> ChooseFile(QWidget* parent, const QString& initial, QFileDialog::AcceptMode mode) {
  const QFileInfo start(initial);
  // The folder is given here and the name by selectFile below: /a/b.xml opens /a with b.xml filled
  // in.
  QFileDialog dialog(parent, QString(), start.absolutePath());
  dialog.setObjectName(QString::fromUtf8(kEditorFileDialogName));
  dialog.setAcceptMode(mode);
  // Saving may name a file that does not exist yet.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("XML (*.xml)"));
  // Added to a name typed without a suffix: cams becomes cams.xml.
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  dialog.selectFile(start.fileName());
  // Overwriting asks first: Qt's default, kept.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtEditorServices::SaveFileName(QWidget* parent, const QString& initial) {
  return ChooseFile(parent, initial, QFileDialog::AcceptSave);
}

std::optional<QString> QtEditorServices::OpenFileName(QWidget* parent, const QString& initial) {
  return ChooseFile(parent, initial, QFileDialog::AcceptOpen);
}

void QtEditorServices::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kEditorCaption), text, QMessageBox::Ok, parent);
  box.setObjectName(QString::fromUtf8(kEditorErrorBoxName));
  box.exec();
}

}  // namespace camera
