#pragma once
// The series window "Идет автосъемка..." (template 116, 166 x 89 dialog units): frames left, the countdown
// to the next frame and the Cancel button. Each frame is taken through its own progress window.

#include <QDialog>

#include <functional>
#include <memory>

#include "core/series.h"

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

  // Shows the window modally and starts the series once it is open; the window's result.
  int Run();

  Series& GetSeries() { return *series_; }
  QLineEdit* FramesLeft() const { return frames_; }
  QLineEdit* CountdownEdit() const { return countdown_; }

  void ShowValues(std::int32_t framesLeft, std::uint32_t countdown) override;
  void End(int result) override;
  void reject() override;  // Cancel, Esc

 private:
  std::unique_ptr<Series> series_;
  QLineEdit* frames_ = nullptr;
  QLineEdit* countdown_ = nullptr;
  bool ended_ = false;
  int result_ = kSeriesCancelled;
};

}  // namespace lum::ui
