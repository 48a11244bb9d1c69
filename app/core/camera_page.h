#pragma once
// The fourteen setting controls of the camera settings page and the camera settings they show.

#include <array>
#include <cstdint>
#include <map>

#include "catalog/settings.h"
#include "platform/win_types.h"

class CamCtrl;

namespace lum {

using ControlKind = catalog::ControlKind;

// A control and the setting it shows, by the setting's first code: the camera library binds the control to
// the code the connected camera uses for that setting (a PowerShot's 0xD01C, a standard camera's 0x500F).
struct PropertyControl {
  int controlId;
  ControlKind kind;
  std::uint16_t propertyCode;
};

// The setting controls of the page, from the table of the camera settings, in the order the page binds
// them after a connect.
inline constexpr std::array<PropertyControl, catalog::PageControlCount()> kCameraPageControls = [] {
  std::array<PropertyControl, catalog::PageControlCount()> controls{};
  for (const catalog::Setting& setting : catalog::kSettings) {
    const int order = setting.control.pageOrder;
    if (order > 0) {
      controls[static_cast<std::size_t>(order - 1)] = {setting.control.id, setting.control.kind, setting.FirstCode()};
    }
  }
  return controls;
}();

// The main window's zoom slider shows the zoom setting, bound as the page's controls are.
inline constexpr std::uint16_t kZoomPositionProperty = catalog::prop::ZoomPosition;

// Window handles of a page's controls by control id; a missing id is a null handle.
using ControlHandles = std::map<int, HWND>;

HWND ControlHandle(const ControlHandles& controls, int id);

// Binds each of the fourteen controls in table order to the code the camera uses for its setting, or
// refills a control bound before (a camera chosen again, property definitions that changed): each is
// enabled when it is bound and filled, disabled otherwise (also when the camera has no code of its setting).
void RebindCameraPage(CamCtrl& camera, const ControlHandles& page);

// Disables the fourteen setting controls (the device combo stays usable).
void DisablePropertyControls(const ControlHandles& page);

}  // namespace lum
