/*
 * Makes a QSlider answer trackbar messages and report the user's changes through a callback.
 * Range, page and line sizes are kept as fields beside the widget, so queries return what was set
 * even where the widget must hold something else; the position is read from the widget. Register
 * wires the user's actions to notification codes, while positions set by message do not trigger a
 * report.
 */
#include "ui/adapters/slider_window.h"

#include <QAbstractSlider>
#include <QMetaObject>
#include <QSlider>

#include <algorithm>
#include <utility>

#include "core/camera_names.h"
#include "platform/messages.h"
#include "ui/adapters/widget_window.h"
#include "ui/value_slider.h"

namespace lum::ui {

namespace {

// Positions and range ends are 32-bit values, whatever the width of LPARAM.
std::int32_t Long(LPARAM value) { return static_cast<std::int32_t>(value); }

}  // namespace

SliderWindow::SliderWindow(QSlider* slider) : slider_(slider) {
  slider->setTracking(true);
  slider->setRange(rangeMin_, rangeMax_);
  slider->setValue(0);
  slider->setPageStep(pageSize_);
  slider->setSingleStep(lineSize_);
}

HWND SliderWindow::Register(QSlider* slider, std::function<void(int code)> onUserChange) {
  const HWND handle = RegisterWidgetWindow(slider, std::make_shared<SliderWindow>(slider));
  if (!onUserChange) return handle;
  // Shared by both connections and by queued reports, which keep the callback alive until they
  // have run.
  auto notify = std::make_shared<std::function<void(int)>>(std::move(onUserChange));
  QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [notify] { (*notify)(kNotifyReleasedCapture); });
  // Emitted before the new value is set: the report is queued so the control already holds it when read.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, notify](int action) {
    // During a drag nothing is reported here; the release reports it once.
    if (action == QAbstractSlider::SliderNoAction || slider->isSliderDown()) return;
    QMetaObject::invokeMethod(
        slider, [notify] { (*notify)(kNotifyChar); }, Qt::QueuedConnection);
  });
  return handle;
}

// The ends arrive in separate messages, so the minimum may pass the old maximum for a while. With
// 10 and 5 the widget gets 10 to 10, while the fields keep 10 and 5 for the next call.
void SliderWindow::ApplyRange() { slider_->setRange(rangeMin_, std::max(rangeMin_, rangeMax_)); }

LRESULT SliderWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!slider_) return 0;
  switch (message) {
    case platform::TBM_GETPOS: return slider_->value();
    case platform::TBM_GETRANGEMIN: return rangeMin_;
    case platform::TBM_GETRANGEMAX: return rangeMax_;
    case platform::TBM_GETPAGESIZE: return pageSize_;
    case platform::TBM_GETLINESIZE: return lineSize_;
    case platform::TBM_SETPOS:
      slider_->setValue(Long(lParam));  // the widget keeps it inside the range
      // With a range of 0 to 10, a position of 15 leaves the widget at 10, and this flag records
      // that the value asked for was outside.
      if (auto* named = dynamic_cast<ValueSlider*>(slider_.data())) {
        named->SetValueOutsideRange(Long(lParam) < slider_->minimum() || Long(lParam) > slider_->maximum());
      }
      return 0;
    case platform::TBM_SETRANGEMIN:
      rangeMin_ = Long(lParam);
      ApplyRange();
      return 0;
    case platform::TBM_SETRANGEMAX:
      rangeMax_ = Long(lParam);
      ApplyRange();
      return 0;
    // std::exchange stores the new size and returns the previous one as the answer.
    case platform::TBM_SETPAGESIZE: slider_->setPageStep(Long(lParam)); return std::exchange(pageSize_, Long(lParam));
    case platform::TBM_SETLINESIZE: slider_->setSingleStep(Long(lParam)); return std::exchange(lineSize_, Long(lParam));
    case platform::TBM_SETVALUENAMES:
      if (auto* named = dynamic_cast<ValueSlider*>(slider_.data())) {
        // lParam is the address of an array of wParam strings, which must stay valid during the
        // call; a null address gives an empty list of names.
        const auto* names = reinterpret_cast<const std::u16string*>(lParam);
        QStringList texts;
        for (WPARAM i = 0; names != nullptr && i < wParam; ++i) {
          const QString name = QString::fromUtf16(names[i].data(), static_cast<qsizetype>(names[i].size()));
          texts.push_back(QString::fromStdString(CameraNameShown(name.toStdString())));
        }
        named->SetValueNames(std::move(texts));
      }
      return 0;
    default: return 0;
  }
}

void SliderWindow::OnEnable(bool enabled) {
  if (slider_) slider_->setEnabled(enabled);
}

}  // namespace lum::ui
