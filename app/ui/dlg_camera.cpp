/*
 * Builds the camera settings page from one table and passes the user's changes on to the camera
 * shell. For each row of kControls the constructor creates a caption and a combo box or slider,
 * registers the widget as a platform window and keeps the handle under its control id. Initialise
 * then gives the property handles to the shell and has the device combo filled. After that
 * OnUserChange finds the handle by id and lets the shell apply it through GuardedCall.
 */
#include "ui/dlg_camera.h"

#include <algorithm>
#include <iterator>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include "core/camera_shell.h"
#include "core/guarded_call.h"
#include "core/resource_ids.h"
#include "core/texts.h"
#include "ui/adapters/combo_box_window.h"
#include "ui/adapters/slider_window.h"
#include "ui/dialog_units.h"
#include "ui/tr.h"
#include "ui/value_slider.h"
#include "ui/wide_combo_box.h"

namespace lum::ui {

namespace {

struct PageControl {
  int labelId;
  text::Text caption;
  int controlId;
  // The place of the control itself, in dialog units; the caption's place is worked out from it.
  int x;
  int y;
  bool ticks;  // sliders with automatic tick marks
};

// Template 113, in tab order. A setting control's kind comes from the table of the camera settings.
constexpr PageControl kControls[] = {
    {2229, LUM_TEXT("Используемая фотокамера:"), id::kDeviceCombo, 113, 5, false},
    {2215, LUM_TEXT("Качество изображения "), id::kQualityCombo, 12, 42, false},
    {2216, LUM_TEXT("Размер изображения "), id::kImageSizeCombo, 113, 42, false},
    {2220, LUM_TEXT("Режим вспышки"), id::kFlashModeCombo, 12, 69, false},
    {2221, LUM_TEXT("Коррекция вспышки"), id::kFlashCompSlider, 109, 69, true},
    {2218, LUM_TEXT("Режим экспозиции"), id::kExposureModeCombo, 12, 97, false},
    {2219, LUM_TEXT("Коррекция экспозиции"), id::kExposureCompSlider, 109, 98, false},
    {2217, LUM_TEXT("Значение выдержки (TV)"), id::kTvSlider, 7, 124, true},
    {2227, LUM_TEXT("Значение диафрагмы (AV)"), id::kAvSlider, 109, 125, true},
    {2222, LUM_TEXT("Баланс белого"), id::kWhiteBalanceCombo, 12, 150, false},
    {2223, LUM_TEXT("Фотоэффект"), id::kPhotoEffectCombo, 113, 150, false},
    {2224, LUM_TEXT("Точка фокусирования"), id::kFocusPointCombo, 12, 178, false},
    {2228, LUM_TEXT("Режим фокусирования"), id::kFocusModeCombo, 113, 178, false},
    {2225, LUM_TEXT("ISO"), id::kIsoCombo, 12, 205, false},
    {2226, LUM_TEXT("Подсветка"), id::kAfLightCombo, 113, 205, false},
};

// Every setting control of the page has its place and caption here.
constexpr bool PlacesEveryPropertyControl() {
  // Evaluated by the static_assert below, so a property control added without a row stops the
  // build. The check goes one way: a row without a property control, such as the device combo's,
  // passes.
  for (const PropertyControl& control : kCameraPageControls) {
    if (std::none_of(std::begin(kControls), std::end(kControls),
                     [&](const PageControl& placed) { return placed.controlId == control.controlId; }))
      return false;
  }
  return true;
}
static_assert(PlacesEveryPropertyControl(), "a setting control of the camera page without its place in kControls");

// An id without an entry in the settings table counts as a combo box, so a slider needs its entry
// there.
ControlKind KindOf(int controlId) {
  const catalog::Setting* setting = catalog::SettingByControl(controlId);
  return setting == nullptr ? ControlKind::ComboBox : setting->control.kind;  // the device combo
}

// Sizes of the controls and of the captions above them, in dialog units.
constexpr int kComboWidth = 92;
// In the left column a caption ends at 12 + 97 = 109, before the next column at 113; in the right
// one at 113 + 97 = 210, inside the group's edge at 4 + 208 = 212.
constexpr int kLabelWidth = 97;  // up to the next column or the group's edge
constexpr int kComboHeight = 12;
constexpr int kSliderWidth = 100;
constexpr int kSliderHeight = 14;
constexpr int kLabelHeight = 9;
constexpr int kLabelGap = 10;  // from a caption's top to its control's top

}  // namespace

DlgCamera::DlgCamera(CameraShell& shell, Services& services, QWidget* parent)
    : QWidget(parent), shell_(shell), services_(services) {
  setObjectName(QString::number(id::kCameraPage));
  setWindowTitle(Tr(LUM_TEXT("Настройки камеры")));
  const DialogUnits du(font());
  resize(du.Size(217, 231));

  auto* group = new QGroupBox(Tr(LUM_TEXT(" Настройки ")), this);
  group->setObjectName(QString::number(id::kSettingsGroup));
  group->setGeometry(du.Rect(4, 20, 208, 204));

  for (const PageControl& control : kControls) {
    auto* label = new QLabel(Tr(control.caption), this);
    label->setObjectName(QString::number(control.labelId));
    // Keeps a translated caption from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    if (control.controlId == id::kDeviceCombo) {
      label->setGeometry(du.Rect(7, 7, 104, 8));
    } else {
      // Captions line up with the combo boxes of their column.
      const int column = control.x < 100 ? 12 : 113;
      // For example, the slider at x 109, y 69 gets its caption at x 113, y 59.
      label->setGeometry(du.Rect(column, control.y - kLabelGap, kLabelWidth, kLabelHeight));
    }

    HWND handle = nullptr;
    const int controlId = control.controlId;
    if (KindOf(controlId) == ControlKind::ComboBox) {
      auto* combo = new WideComboBox(this);
      combo->setObjectName(QString::number(controlId));
      const int width = controlId == id::kDeviceCombo ? 97 : kComboWidth;
      QRect rect = du.Rect(control.x, control.y, width, kComboHeight);
      // The template's 12 units are only a minimum; a style with taller combo boxes gets the
      // height it asks for.
      rect.setHeight(std::max(rect.height(), combo->sizeHint().height()));
      combo->setGeometry(rect);
      handle = ComboBoxWindow::Register(combo);
      // Qt emits `activated` only for the user's choice, so items filled in or selected by the
      // program are not sent back to the camera.
      connect(combo, &QComboBox::activated, this, [this, controlId] { OnUserChange(controlId); });
    } else {
      auto* slider = new ValueSlider(Qt::Horizontal, this);
      slider->setObjectName(QString::number(controlId));
      slider->setGeometry(du.Rect(control.x, control.y, kSliderWidth, kSliderHeight));
      slider->setTickPosition(control.ticks ? QSlider::TicksBelow : QSlider::NoTicks);
      // The notification code is ignored: the end of a drag and a single step both apply the
      // slider's current position.
      handle = SliderWindow::Register(slider, [this, controlId](int) { OnUserChange(controlId); });
    }
    handles_[controlId] = handle;
  }
}

void DlgCamera::Initialise() {
  // A copy, because handles_ must keep the device combo for DeviceCombo() and OnUserChange.
  ControlHandles properties = handles_;
  properties.erase(id::kDeviceCombo);
  shell_.SetCameraPage(std::move(properties));
  // Filling the combo connects the first camera, so the shell must already know the property
  // controls by now.
  shell_.FillDeviceCombo(DeviceCombo());
}

void DlgCamera::OnUserChange(int controlId) {
  const HWND control = ControlHandle(handles_, controlId);
  GuardedCall(services_, lum::Tr(text::kSettingNotApplied), [&] { shell_.ApplyControl(control); });
  // Choosing a device takes a second step after ApplyControl: the shell connects the selected
  // camera, with a failure text of its own.
  if (controlId == id::kDeviceCombo) {
    GuardedCall(services_, lum::Tr(text::kConnectFailed), [&] { shell_.SelectCamera(); });
  }
}

}  // namespace lum::ui
