#pragma once
// The fourteen property controls of the camera settings page and the camera properties they show.

#include <array>
#include <cstdint>
#include <map>

#include "platform/win_types.h"

class CamCtrl;

namespace lum {

enum class ControlKind { ComboBox, Slider };

struct PropertyControl {
  int controlId;
  ControlKind kind;
  std::uint16_t propertyCode;
};

// In the order the page binds them after a connect.
inline constexpr std::array<PropertyControl, 14> kCameraPageControls = {{
    {2202, ControlKind::Slider, 0xD01F},    // exposure compensation
    {2203, ControlKind::Slider, 0xD020},    // flash compensation
    {2204, ControlKind::Slider, 0xD01D},    // aperture value (AV)
    {2201, ControlKind::Slider, 0xD01E},    // shutter value (TV)
    {2213, ControlKind::ComboBox, 0xD008},  // image size
    {2205, ControlKind::ComboBox, 0xD00C},  // exposure mode
    {2214, ControlKind::ComboBox, 0xD006},  // image quality
    {2206, ControlKind::ComboBox, 0xD01C},  // ISO
    {2207, ControlKind::ComboBox, 0xD013},  // white balance
    {2208, ControlKind::ComboBox, 0xD040},  // photo effect
    {2209, ControlKind::ComboBox, 0xD00A},  // flash mode
    {2210, ControlKind::ComboBox, 0xD012},  // focus point
    {2211, ControlKind::ComboBox, 0xD011},  // focus mode
    {2212, ControlKind::ComboBox, 0xD041},  // AF light
}};

inline constexpr std::uint16_t kZoomPositionProperty = 0xD02A;

// Window handles of a page's controls by control id; a missing id is a null handle.
using ControlHandles = std::map<int, HWND>;

HWND ControlHandle(const ControlHandles& controls, int id);

// Binds each of the fourteen controls in table order and enables it when its binding succeeded, disables
// it otherwise.
void BindCameraPage(CamCtrl& camera, const ControlHandles& page);

// Binds the fourteen controls again after the property definitions changed, so they show the new names;
// each is enabled when it is bound and filled.
void RebindCameraPage(CamCtrl& camera, const ControlHandles& page);

// Disables the fourteen property controls (the device combo stays usable).
void DisablePropertyControls(const ControlHandles& page);

}  // namespace lum
