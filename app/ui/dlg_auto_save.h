#pragma once
// The series window "Идет автосъемка..." (template 116, 166 x 89 dialog units): frames left, the countdown
// to the next frame and the Cancel button. Each frame is taken through its own progress window.
//
// The window holds the user's input for itself while the series runs, as a modal window would, yet leaves
// the main window able to hear the window system's close request (ui/input_gate.h). Cancel, and the
// window's own close button, stop the series at once; Escape, which is easily pressed by mistake, asks
// first. A stop asked for while a frame is being taken comes as soon as that frame is in its file: the
// picture is kept, and no further frame or after-series action follows.

#include <QDialog>

#include <functional>
#include <memory>

#include "core/series.h"
#include "core/translation.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace lum {
class Services;
}

namespace lum::ui {

class DlgAutoSave : public QDialog, public SeriesView {
 public:
  DlgAutoSave(QWidget* parent, Services& services, SeriesParameters parameters,
              std::function<FrameResult()> shootFrame);
  ~DlgAutoSave() override;

  // Shows the window, holding the input for it, and starts the series once it is open; the window's result.
  int Run();

  // Asks the user whether to stop the series with `question`; yes stops it (after the frame in progress).
  bool AskToStop(text::Text question);
  // Stops the series: at once between frames, after the frame in progress otherwise.
  void Stop();

  Series& GetSeries() { return *series_; }
  // The series has ended (its window closes, or has closed).
  bool Ended() const { return ended_; }
  QLineEdit* FramesLeft() const { return frames_; }
  QLineEdit* CountdownEdit() const { return countdown_; }

  void ShowValues(std::int32_t framesLeft, std::uint32_t countdown) override;
  // The countdown's line says the series waits for the camera and counts down that wait.
  void ShowWaitingForCamera(std::int32_t framesLeft, std::uint32_t waitLeft) override;
  void End(int result) override;
  void reject() override;  // Cancel, the window's close button

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // One frame through `shoot`; a stop asked for meanwhile ends the series with it.
  FrameResult TakeFrame(const std::function<FrameResult()>& shoot);

  Services& services_;
  std::unique_ptr<Series> series_;
  QLineEdit* frames_ = nullptr;
  QLineEdit* countdown_ = nullptr;
  QLabel* countdownLabel_ = nullptr;
  bool inFrame_ = false;
  bool stopAfterFrame_ = false;
  bool ended_ = false;
  int result_ = kSeriesCancelled;
};

}  // namespace lum::ui
