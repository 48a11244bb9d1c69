/*
 * Shows its dialogs modally and hands the answer back as a plain value: a bool, a path, or an
 * empty optional when the user cancels. While such a dialog is open a nested event loop runs, so
 * timers and posted events still reach the rest of the program and its state can change before the
 * call returns. Text crosses here between UTF-8 std::string and QString. One settings store lives
 * as long as the object and is lent by reference to the folder chooser and to callers of
 * UserSettings.
 */
#include "ui/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QUrl>

#include "core/texts.h"
#include "ui/about_dlg.h"
#include "ui/folder_chooser.h"
#include "ui/logind.h"
#include "ui/qt_settings_store.h"
#include "ui/qt_timer.h"

namespace lum::ui {

namespace {

// Null when no window of the program is active; the box then opens without a parent.
QWidget* Parent() { return QApplication::activeWindow(); }

const QString kJpegFilter = QStringLiteral("JPEG (*.jpg)");
const QString kBmpFilter = QStringLiteral("BMP (*.bmp)");

}  // namespace

QtServices::QtServices() : settings_(std::make_unique<QtSettingsStore>()) {}
// Defined here, where QtSettingsStore is a complete type: the header only declares it, and
// unique_ptr could not delete it there.
QtServices::~QtServices() = default;

void QtServices::MessageBox(const std::string& text) { CaptionedMessageBox(text::kProgramName, text); }

void QtServices::CaptionedMessageBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                  Parent());
  // Without this Qt guesses the format, and a message holding something like <b> could be shown as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtServices::AboutBox() {
  CAboutDlg about(Parent());
  about.exec();
}

void QtServices::Quit(int exitCode) {
  // Queued, so the caller's handler finishes first, and a quit asked for before the event loop
  // starts waits for it.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

std::unique_ptr<Timer> QtServices::MakeTimer(std::function<void()> onTimeout) {
  return std::make_unique<QtTimer>(std::move(onTimeout));
}

bool QtServices::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(text::kProgramName), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, Parent());
  box.setTextFormat(Qt::PlainText);
  // Escape counts as No, so a dismissed question never agrees to anything.
  return box.exec() == QMessageBox::Yes;
}

std::optional<SaveAsChoice> QtServices::SaveAsDialog(const std::string& initialName) {
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({kJpegFilter, kBmpFilter});
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  dialog.selectFile(QString::fromStdString(initialName));
  // Overwriting asks first (the dialog's default).
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The flag follows the chosen filter, not the extension typed.
  return SaveAsChoice{dialog.selectedFiles().front().toStdString(), dialog.selectedNameFilter() == kBmpFilter};
}

std::optional<std::string> QtServices::ChooseFolder(const std::string& initialFolder, const std::string& title) {
  DlgFolderChooser chooser(QString::fromStdString(initialFolder), *settings_, *this, Parent());
  chooser.SetTitle(QString::fromStdString(title));
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Path().toStdString();
}

bool QtServices::OpenFolder(const std::string& folder) {
  // fromLocalFile keeps characters such as # and ? part of the path instead of reading them as URL
  // syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

bool QtServices::OpenFile(const std::string& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

SettingsStore& QtServices::UserSettings() { return *settings_; }

bool QtServices::PowerOff() { return LogindPowerOff(); }

std::unique_ptr<SleepInhibitor> QtServices::InhibitSleep(const std::string& why) { return LogindInhibitSleep(why); }

}  // namespace lum::ui
