#pragma once
// The modal windows of shooting over the main window: the progress window of each picture (over the series
// window while a series runs) and the series window.

#include <QPointer>
#include <QWidget>

#include "core/shoot_command.h"

namespace lum::ui {

class QtShootingWindows : public ShootingWindows {
 public:
  QtShootingWindows(Services& services, QWidget* mainWindow) : services_(services), mainWindow_(mainWindow) {}

  int RunCapture(const CameraSource& camera, const std::string& finalName, bool askForName) override;
  void RunSeries(const SeriesParameters& parameters, const std::function<FrameResult()>& shootFrame) override;

 private:
  Services& services_;
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> seriesWindow_;
};

}  // namespace lum::ui
