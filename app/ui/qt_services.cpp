#include "ui/qt_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "core/texts.h"
#include "ui/about_dlg.h"

namespace lum::ui {

namespace {

QWidget* Parent() { return QApplication::activeWindow(); }

}  // namespace

void QtServices::MessageBox(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(text::kProgramName), QString::fromStdString(text),
                  QMessageBox::Ok, Parent());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtServices::AboutBox() {
  CAboutDlg about(Parent());
  about.exec();
}

void QtServices::Quit(int exitCode) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

}  // namespace lum::ui
