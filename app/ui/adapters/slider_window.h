#pragma once
// A QSlider as a platform trackbar. The library sets range, sizes and position with TBM_* messages; these
// never count as user changes. The user's changes are reported through `onUserChange` with the trackbar
// notification codes: NM_RELEASEDCAPTURE when the thumb is released after a drag, NM_CHAR for a step made
// with the keyboard, a click beside the thumb or the wheel. Moving the thumb while dragging reports nothing.
// The names of the positions (TBM_SETVALUENAMES) go to a ValueSlider, which shows them; a plain QSlider
// has nowhere to show them.

#include <QPointer>

#include <cstdint>
#include <functional>

#include "platform/window.h"

class QSlider;

namespace lum::ui {

inline constexpr int kNotifyReleasedCapture = -16;  // NM_RELEASEDCAPTURE
inline constexpr int kNotifyChar = -18;             // NM_CHAR

class SliderWindow : public platform::Window {
 public:
  // Puts the slider into the trackbar's initial state: range 0 to 100, position 0, page 20, line 1.
  explicit SliderWindow(QSlider* slider);

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnEnable(bool enabled) override;

  // Registers an adapter; `onUserChange` runs on the user-interface thread with the notification code.
  static HWND Register(QSlider* slider, std::function<void(int code)> onUserChange = {});

 private:
  void ApplyRange();

  QPointer<QSlider> slider_;
  // The values as set: the widget cannot hold crossed range ends (the minimum wins there) and keeps step
  // sizes without their sign.
  std::int32_t rangeMin_ = 0;
  std::int32_t rangeMax_ = 100;
  std::int32_t pageSize_ = 20;
  std::int32_t lineSize_ = 1;
};

}  // namespace lum::ui
