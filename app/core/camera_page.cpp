#include "core/camera_page.h"

#include "camera/camera.h"
#include "platform/window.h"

namespace lum {

HWND ControlHandle(const ControlHandles& controls, int id) {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

void BindCameraPage(CamCtrl& camera, const ControlHandles& page) {
  for (const PropertyControl& control : kCameraPageControls) {
    const HWND window = ControlHandle(page, control.controlId);
    const bool bound = control.kind == ControlKind::Slider ? camera.BindToSlider(control.propertyCode, window)
                                                           : camera.BindToComboBox(control.propertyCode, window);
    platform::EnableWindow(window, bound);
  }
}

void DisablePropertyControls(const ControlHandles& page) {
  for (const PropertyControl& control : kCameraPageControls) {
    platform::EnableWindow(ControlHandle(page, control.controlId), false);
  }
}

}  // namespace lum
