#pragma once
// The windows of shooting over the main window: the progress window of each picture (over the series
// window while a series runs) and the series window. Each picture saved is reported with its file.
//
// A single picture's progress window is modal. The series window, and each frame's progress window over
// it, hold the user's input as modal windows do but are not modal to Qt (ui/input_gate.h), so the main
// window still hears the window system's close request during a series and can ask to stop it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "core/shoot_command.h"
#include "core/translation.h"

namespace lum::ui {

class DlgAutoSave;
class TransferFeed;

class QtShootingWindows : public ShootingWindows {
 public:
  QtShootingWindows(Services& services, QWidget* mainWindow) : services_(services), mainWindow_(mainWindow) {}

  int RunCapture(const CameraSource& camera, const std::string& finalName, CaptureFor purpose) override;
  void RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) override;
  // Runs on the user-interface thread with the file of each picture saved, once its window has closed.
  void SetPictureSavedHook(std::function<void(const std::string& file)> hook) { pictureSaved_ = std::move(hook); }
  // Runs when a picture to be saved under its automatic name `file` (not one asked with Save As) begins to
  // arrive in its temporary file, with the feed that says when that file is whole or never will be
  // (CaptureController::SetTransferHooks).
  void SetPictureArrivingHook(std::function<void(std::shared_ptr<TransferFeed> feed, const std::string& file)> hook) {
    pictureArriving_ = std::move(hook);
  }

  // A series runs and has not ended.
  bool SeriesRunning() const;
  // Asks the user whether to stop the running series with `question`; true when they said yes and it stops
  // (after the frame in progress, if one is); false, and nothing asked, without a series.
  bool AskToStopSeries(text::Text question);

 private:
  Services& services_;
  QPointer<QWidget> mainWindow_;
  QPointer<DlgAutoSave> seriesWindow_;
  std::function<void(const std::string&)> pictureSaved_;
  std::function<void(std::shared_ptr<TransferFeed>, const std::string&)> pictureArriving_;
};

}  // namespace lum::ui
