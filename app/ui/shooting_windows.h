#pragma once
// The modal windows of shooting over the main window: the progress window of each picture (over the series
// window while a series runs) and the series window. Each picture saved is reported with its file.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "core/shoot_command.h"

namespace lum::ui {

class QtShootingWindows : public ShootingWindows {
 public:
  QtShootingWindows(Services& services, QWidget* mainWindow) : services_(services), mainWindow_(mainWindow) {}

  int RunCapture(const CameraSource& camera, const std::string& finalName, CaptureFor purpose) override;
  void RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) override;
  // Runs on the user-interface thread with the file of each picture saved, once its window has closed.
  void SetPictureSavedHook(std::function<void(const std::string& file)> hook) { pictureSaved_ = std::move(hook); }

 private:
  Services& services_;
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> seriesWindow_;
  std::function<void(const std::string&)> pictureSaved_;
};

}  // namespace lum::ui
