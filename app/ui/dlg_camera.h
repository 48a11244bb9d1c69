#pragma once
// The camera settings page "Настройки камеры": the device combo and the fourteen controls that the camera
// library binds to camera properties. The page knows no property values; a user's change goes to the
// camera through the shared ApplyControl.

#include <QWidget>

#include "core/camera_page.h"
#include "core/resource_ids.h"

namespace lum {
class CameraShell;
class Services;
}  // namespace lum

namespace lum::ui {

class DlgCamera : public QWidget {
 public:
  DlgCamera(CameraShell& shell, Services& services, QWidget* parent = nullptr);

  // The page's initialisation: registers its controls with the shell and fills the device combo, which
  // lists the cameras and connects the first one. Library failures pass to the caller.
  void Initialise();

  const ControlHandles& Handles() const { return handles_; }
  HWND DeviceCombo() const { return ControlHandle(handles_, id::kDeviceCombo); }

 private:
  void OnUserChange(int controlId);

  CameraShell& shell_;
  Services& services_;
  ControlHandles handles_;  // the fourteen property controls and the device combo
};

}  // namespace lum::ui
