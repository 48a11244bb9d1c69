#pragma once
// What the next picture looks like, from the camera's current properties: its size and JPEG quality. A
// PowerShot takes them from its image size (0xD008) and quality (0xD006); a camera of standard capture from
// the standard image size (0x5003, "WxH") and compression setting (0x5004).

#include <cstdint>

#include "virtual/property_model.h"
#include "virtual/virtual_camera.h"

namespace vcam {

struct PictureSettings {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int quality = 85;  // libjpeg's 1..100
};

// A size the CameraSpec does not know gives the live view's size, so that a picture is still made.
PictureSettings PictureSettingsFor(const CameraSpec& spec, const PropertyModel& properties);

}  // namespace vcam
