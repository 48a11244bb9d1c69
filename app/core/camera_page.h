#pragma once
// The fourteen property controls of the camera settings page and the camera properties they show.

#include <array>
#include <cstdint>
#include <map>

#include "catalog/properties.h"
#include "platform/win_types.h"

class CamCtrl;

namespace lum {

using ControlKind = catalog::ControlKind;

struct PropertyControl {
  int controlId;
  ControlKind kind;
  std::uint16_t propertyCode;
};

// The property controls of the page, from the table of the camera properties, in the order the page binds
// them after a connect.
inline constexpr std::array<PropertyControl, catalog::PageControlCount()> kCameraPageControls = [] {
  std::array<PropertyControl, catalog::PageControlCount()> controls{};
  for (const catalog::Property& row : catalog::kProperties) {
    const int order = row.control.pageOrder;
    if (order > 0) controls[static_cast<std::size_t>(order - 1)] = {row.control.id, row.control.kind, row.code};
  }
  return controls;
}();

inline constexpr std::uint16_t kZoomPositionProperty = catalog::prop::ZoomPosition;

// Window handles of a page's controls by control id; a missing id is a null handle.
using ControlHandles = std::map<int, HWND>;

HWND ControlHandle(const ControlHandles& controls, int id);

// Binds each of the fourteen controls in table order, or refills a control bound before (a camera chosen
// again, property definitions that changed): each is enabled when it is bound and filled, disabled
// otherwise.
void RebindCameraPage(CamCtrl& camera, const ControlHandles& page);

// Disables the fourteen property controls (the device combo stays usable).
void DisablePropertyControls(const ControlHandles& page);

}  // namespace lum
