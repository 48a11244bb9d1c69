/*
 * Runs the windows of a capture or a series and passes on what happens to the picture. RunSeries
 * publishes its window in seriesWindow_ while it runs; RunCapture reads that pointer to choose its
 * parent and its loop, and the two series queries read it too.
 */
#include "ui/shooting_windows.h"

#include "ui/dlg_auto_save.h"
#include "ui/file_writer.h"
#include "ui/transfer_feed.h"

namespace lum::ui {

int QtShootingWindows::RunCapture(const CameraSource& camera, const std::string& finalName, CaptureFor purpose) {
  const bool inSeries = !seriesWindow_.isNull();
  QWidget* parent = inSeries ? static_cast<QWidget*>(seriesWindow_.data()) : mainWindow_.data();
  std::shared_ptr<TransferFeed> feed;  // the picture as it arrives, for the hook's watcher
  // Declared after feed, so it is destroyed first: its hooks hold feed by reference.
  FileWriter writer(parent, services_, camera, finalName, purpose == CaptureFor::kPictureAskingName);
  if (purpose == CaptureFor::kSeriesFrame) writer.Controller().EndQuietlyWhenCameraLost();
  if (purpose != CaptureFor::kPictureAskingName && pictureArriving_) {
    CaptureController::TransferHooks hooks;
    hooks.started = [&](const std::string& temporary) {
      // A new start replaces the feed, so readers of the earlier one are released first.
      if (feed) feed->Abandon();
      feed = std::make_shared<TransferFeed>(temporary);
      pictureArriving_(feed, finalName);
    };
    hooks.whole = [&](const std::string&) {
      if (feed) feed->Whole();
    };
    writer.Controller().SetTransferHooks(std::move(hooks));
  }
  const int result = writer.Run(inSeries ? FileWriter::Loop::kHoldingInput : FileWriter::Loop::kModal);
  if (feed) feed->Abandon();  // a transfer that did not end whole: no reader waits for more
  const std::string saved = writer.Controller().SavedName();
  // Decided by the saved name, not by result: an empty name reports nothing.
  if (!saved.empty() && pictureSaved_) pictureSaved_(saved);
  return result;
}

void QtShootingWindows::RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) {
  DlgAutoSave series(mainWindow_.data(), services_, parameters, shootFrame);
  seriesWindow_ = &series;
  series.Run();
  // Cleared before the local window goes, so the next capture is parented to the main window
  // again.
  seriesWindow_ = nullptr;
}

bool QtShootingWindows::SeriesRunning() const {
  const DlgAutoSave* window = seriesWindow_.data();
  return window != nullptr && !window->Ended();
}

bool QtShootingWindows::AskToStopSeries(text::Text question) {
  DlgAutoSave* window = seriesWindow_.data();
  // The order matters: the question is put only when a series window exists and has not ended.
  return window != nullptr && !window->Ended() && window->AskToStop(question);
}

}  // namespace lum::ui
