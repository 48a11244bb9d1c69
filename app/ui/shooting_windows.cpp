#include "ui/shooting_windows.h"

#include "ui/dlg_auto_save.h"
#include "ui/file_writer.h"

namespace lum::ui {

int QtShootingWindows::RunCapture(const CameraSource& camera, const std::string& finalName, CaptureFor purpose) {
  const bool inSeries = !seriesWindow_.isNull();
  QWidget* parent = inSeries ? static_cast<QWidget*>(seriesWindow_.data()) : mainWindow_.data();
  FileWriter writer(parent, services_, camera, finalName, purpose == CaptureFor::kPictureAskingName);
  if (purpose == CaptureFor::kSeriesFrame) writer.Controller().EndQuietlyWhenCameraLost();
  if (purpose != CaptureFor::kPictureAskingName && pictureTransferred_) {
    writer.Controller().SetTransferredHook(
        [this, finalName](const std::string& temporary) { pictureTransferred_(temporary, finalName); });
  }
  const int result = writer.Run(inSeries ? FileWriter::Loop::kHoldingInput : FileWriter::Loop::kModal);
  const std::string saved = writer.Controller().SavedName();
  if (!saved.empty() && pictureSaved_) pictureSaved_(saved);
  return result;
}

void QtShootingWindows::RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) {
  DlgAutoSave series(mainWindow_.data(), services_, parameters, shootFrame);
  seriesWindow_ = &series;
  series.Run();
  seriesWindow_ = nullptr;
}

bool QtShootingWindows::SeriesRunning() const {
  const DlgAutoSave* window = seriesWindow_.data();
  return window != nullptr && !window->Ended();
}

bool QtShootingWindows::AskToStopSeries(const char* question) {
  DlgAutoSave* window = seriesWindow_.data();
  return window != nullptr && !window->Ended() && window->AskToStop(question);
}

}  // namespace lum::ui
