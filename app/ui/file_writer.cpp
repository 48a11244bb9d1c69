/*
 * Shows one capture's progress in a dialog and turns its outcome into a result code. The
 * constructor builds the controls and the controller, which gets this window as its view, then
 * registers a handle. Begin passes that handle to the controller, the handler forwards progress
 * messages to it, and End closes the window.
 */
#include "ui/file_writer.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

#include "core/shooting_texts.h"
#include "platform/messages.h"
#include "ui/adapters/handler_window.h"
#include "ui/dialog_units.h"
#include "ui/input_gate.h"
#include "ui/tr.h"

namespace lum::ui {

FileWriter::FileWriter(QWidget* parent, Services& services, CameraSource camera, std::string finalName, bool askForName)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("112"));
  const DialogUnits du(font());
  setFixedSize(du.Size(204, 14));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("2601"));
  progress_->setGeometry(rect());
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->hide();
  status_ = new QLabel(Tr(text::kPreparingCapture), this);
  status_->setObjectName(QStringLiteral("1002"));
  status_->setAlignment(Qt::AlignCenter);
  status_->setGeometry(rect());
  controller_ = std::make_unique<CaptureController>(services, std::move(camera), *this, std::move(finalName),
                                                    askForName, QDir::tempPath().toStdString());
  // Registered after the controller exists, because the handler dereferences it.
  handle_ = HandlerWindow::Register(this, [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == platform::WM_CAPTURE_PROGRESS) controller_->OnProgress(wParam, lParam);
    return 0;
  });
}

FileWriter::~FileWriter() = default;

void FileWriter::Begin() { controller_->Open(handle_); }

int FileWriter::Run(Loop loop) {
  Begin();
  // If the capture ended inside Begin, a loop started now would wait for a finish that has already
  // passed.
  if (ended_) return result_;
  if (loop == Loop::kModal) {
    exec();
  } else {
    RunHoldingInput(*this);
  }
  // A loop that ended before the capture did was ended by the program's end.
  return ended_ ? result_ : kCaptureFailed;
}

void FileWriter::ShowWaiting() { status_->setText(Tr(text::kWaitingForData)); }

void FileWriter::ShowProgress(int percent) {
  progress_->setValue(percent);
  progress_->show();
  status_->hide();
}

// Both fields are set before done ends the loop, since Run reads them instead of the loop's return
// value.
void FileWriter::End(int result) {
  ended_ = true;
  result_ = result;
  done(result);
}

// The base class is not called, so Esc leaves the window open until End.
void FileWriter::reject() { controller_->Cancel(); }

}  // namespace lum::ui
