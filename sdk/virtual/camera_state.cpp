/*
 * Derives the current scene settings and the card space in use from the camera's state, changing
 * nothing.
 */
#include "virtual/camera_state.h"

#include "ptp/codes.h"

namespace vcam {

SceneSettings CameraState::Scene(std::uint16_t zoomMax) const {
  SceneSettings scene;
  scene.zoomMax = zoomMax;
  // A property without a number falls back to 0 here, and to 0x18 for exposure compensation.
  scene.zoom = static_cast<std::uint16_t>(properties.Number(ptp::prop::ZoomPosition).value_or(0));
  scene.whiteBalance = static_cast<std::uint8_t>(properties.Number(ptp::prop::WhiteBalance).value_or(0));
  scene.exposureComp = static_cast<std::uint8_t>(properties.Number(ptp::prop::ExposureComp).value_or(0x18));
  scene.photoEffect = static_cast<std::uint16_t>(properties.Number(ptp::prop::PhotoEffect).value_or(0));
  return scene;
}

std::uint64_t CardBytesUsed(const CameraState& state) {
  std::uint64_t used = 0;
  for (const StoredPicture& picture : state.pictures) {
    // Every on-card picture must have non-null bytes.
    if (picture.onCard) used += picture.bytes->size();
  }
  return used;
}

}  // namespace vcam
