#pragma once
// What a virtual camera writes into the Exif of a picture, as real cameras of its maker do: the maker's
// name as its cameras spell it there, the model, the camera's clock (the host's), the picture's size and
// the exposure of the camera's current settings. Tv, Av, ISO and the exposure compensation are read from
// whichever code of each setting the camera has (catalog/settings.h) and decoded by that code's meaning
// (catalog/meanings.h) into the customary marks cameras write: Tv 0x78 is 1/250 s, Av 0x30 f/5.6, ISO 0x50
// ISO 200, compensation 0x15 +1/3 EV. A setting the camera lacks is left out, as is ISO when automatic and
// the camera offers no speed.

#include <cstdint>
#include <ctime>

#include "virtual/exif_segment.h"
#include "virtual/property_model.h"
#include "virtual/virtual_camera.h"

namespace vcam {

ExifFacts PictureExifOf(const CameraSpec& spec, const PropertyModel& properties, std::time_t takenAt,
                        std::uint32_t width, std::uint32_t height);

}  // namespace vcam
