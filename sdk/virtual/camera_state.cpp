#include "virtual/camera_state.h"

#include <algorithm>
#include <cmath>

#include "ptp/codes.h"

namespace vcam {

namespace {

// The renderer's tint (a PowerShot white balance value) for a standard white balance (0x5005).
std::uint8_t TintOfStandardWhiteBalance(std::int64_t whiteBalance) {
  switch (whiteBalance) {
    case 1: return 6;   // manual: the custom tint
    case 4: return 1;   // daylight
    case 5: return 4;   // fluorescent
    case 6: return 3;   // tungsten
    case 7: return 1;   // flash: daylight's colour
    default: return 0;  // automatic, one-push automatic and the vendors' own values
  }
}

// How far along its range a standard zoom setting is: digital zoom (0x5016, magnification times 10) or the
// focal length (0x5008, 0.01 mm), each from its description's lowest to its highest value.
bool StandardZoom(const PropertyModel& properties, std::uint16_t code, SceneSettings& scene) {
  const auto current = properties.Number(code);
  const auto desc = properties.Describe(code);
  if (!current || !desc) return false;
  std::vector<std::int64_t> bounds;
  if (desc->form == ptp::PropForm::Range) {
    for (const auto* value : {&desc->rangeMin, &desc->rangeMax}) {
      if (const auto number = ptp::ValueAsInteger(desc->dataType, *value)) bounds.push_back(*number);
    }
  } else {
    for (const ptp::PropValue& value : desc->enumeration) {
      if (const auto number = ptp::ValueAsInteger(desc->dataType, value)) bounds.push_back(*number);
    }
  }
  if (bounds.size() < 2) return false;
  const auto [low, high] = std::minmax_element(bounds.begin(), bounds.end());
  if (*high <= *low) return false;
  constexpr std::int64_t kSteps = 1000;
  scene.zoomMax = kSteps;
  scene.zoom =
      static_cast<std::uint16_t>(std::clamp(*current - *low, std::int64_t{0}, *high - *low) * kSteps / (*high - *low));
  return true;
}

}  // namespace

SceneSettings CameraState::Scene(std::uint16_t zoomMax) const {
  SceneSettings scene;
  scene.zoomMax = zoomMax;
  scene.zoom = static_cast<std::uint16_t>(properties.Number(ptp::prop::ZoomPosition).value_or(0));
  scene.whiteBalance = static_cast<std::uint8_t>(properties.Number(ptp::prop::WhiteBalance).value_or(0));
  scene.exposureComp = static_cast<std::uint8_t>(properties.Number(ptp::prop::ExposureComp).value_or(0x18));
  scene.photoEffect = static_cast<std::uint16_t>(properties.Number(ptp::prop::PhotoEffect).value_or(0));
  // The standard properties show the same settings on a camera of standard capture.
  if (const auto whiteBalance = properties.Number(ptp::prop::StdWhiteBalance))
    scene.whiteBalance = TintOfStandardWhiteBalance(*whiteBalance);
  if (const auto bias = properties.Number(ptp::prop::StdExposureBiasCompensation)) {
    // 0.001 EV to the renderer's 1/8 EV steps below 0x18 (0 EV), within what the renderer takes.
    const auto eighths = static_cast<std::int64_t>(std::lround(static_cast<double>(*bias) * 8.0 / 1000.0));
    scene.exposureComp = static_cast<std::uint8_t>(std::clamp<std::int64_t>(0x18 - eighths, 0, 0x30));
  }
  if (!properties.Has(ptp::prop::ZoomPosition) && !StandardZoom(properties, ptp::prop::StdDigitalZoom, scene))
    StandardZoom(properties, ptp::prop::StdFocalLength, scene);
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
