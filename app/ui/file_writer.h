#pragma once
// The progress window of one picture (template 112, no title, 204 x 14 dialog units): the status text
// "Подготовка к съемке" and then "Ожидание данных с устройства", replaced by a progress bar once the
// capture starts. Its platform window receives WM_CAPTURE_PROGRESS; the capture worker sends it and waits,
// and the window's loop keeps serving such sent messages.

#include <QDialog>

#include <memory>
#include <string>

#include "core/capture_controller.h"

class QLabel;
class QProgressBar;

namespace lum {
class Services;
}

namespace lum::ui {

class FileWriter : public QDialog, public CaptureView {
 public:
  FileWriter(QWidget* parent, Services& services, CameraSource camera, std::string finalName, bool askForName);
  ~FileWriter() override;

  // How the window runs: modal to Qt, or holding the input for itself without modality (over the series
  // window, so that the main window still hears a close request during a series).
  enum class Loop { kModal, kHoldingInput };
  // Runs the window until the capture ends; its result (kCaptureSaved, kCaptureFailed, kCaptureNotSaved).
  int Run(Loop loop = Loop::kModal);
  // Starts the capture without a modal loop of its own (the caller runs one, or shows the window itself).
  void Begin();

  CaptureController& Controller() { return *controller_; }
  HWND Handle() const { return handle_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QLabel* Status() const { return status_; }

  void ShowWaiting() override;
  void ShowProgress(int percent) override;
  void End(int result) override;
  void reject() override;  // Esc

 private:
  std::unique_ptr<CaptureController> controller_;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  HWND handle_ = nullptr;
  bool ended_ = false;
  int result_ = kCaptureFailed;
};

}  // namespace lum::ui
