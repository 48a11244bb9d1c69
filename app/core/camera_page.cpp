/*
 * Walks the page's control table over a map of window handles: one pass lets the camera bind each
 * control and uses its answer as the enabled state, the other disables them all without a camera.
 */
#include "core/camera_page.h"

#include "camera/camera.h"
#include "platform/window.h"

namespace lum {

HWND ControlHandle(const ControlHandles& controls, int id) {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

namespace {

using BindOperation = bool (CamCtrl::*)(std::uint16_t, HWND);

void BindEach(CamCtrl& camera, const ControlHandles& page, BindOperation toSlider, BindOperation toComboBox) {
  for (const PropertyControl& control : kCameraPageControls) {
    const HWND window = ControlHandle(page, control.controlId);
    // Any kind other than Slider takes the combo box operation, so a new kind needs its own case
    // here.
    const BindOperation bind = control.kind == ControlKind::Slider ? toSlider : toComboBox;
    platform::EnableWindow(window, (camera.*bind)(control.propertyCode, window));
  }
}

}  // namespace

void RebindCameraPage(CamCtrl& camera, const ControlHandles& page) {
  BindEach(camera, page, &CamCtrl::RebindToSlider, &CamCtrl::RebindToComboBox);
}

void DisablePropertyControls(const ControlHandles& page) {
  for (const PropertyControl& control : kCameraPageControls) {
    platform::EnableWindow(ControlHandle(page, control.controlId), false);
  }
}

}  // namespace lum
