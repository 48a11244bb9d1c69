#include "virtual/picture_settings.h"

#include <algorithm>
#include <vector>

#include "ptp/codes.h"

namespace vcam {

namespace {

// JPEG quality of a full-size picture for each value of the PowerShot's quality property (0xD006).
int PowerShotQuality(std::int64_t quality) {
  switch (quality) {
    case 5: return 95;   // superfine
    case 4: return 100;  // lossless
    case 2: return 75;   // normal
    case 1: return 60;   // economy
    default: return 85;  // fine (3)
  }
}

// The compression setting's values are the camera's own scale, larger meaning less compression: its
// highest value is its finest setting (Nikon's 25 "Fine"), the next its normal one (12), and so on down.
// The normal one makes about 800 KB of the scene at 2048x1536, what the Coolpix 3700 expects a picture to
// take of its card (docs/cameras/coolpix3700.md); the fine one about 1.4 MB.
int StandardQuality(const PropertyModel& properties) {
  constexpr int kQualityFromTheTop[] = {97, 92, 85, 75};
  const auto current = properties.Number(ptp::prop::StdCompressionSetting);
  const auto desc = properties.Describe(ptp::prop::StdCompressionSetting);
  if (!current || !desc) return kQualityFromTheTop[1];
  std::size_t higher = 0;
  for (const ptp::PropValue& value : desc->enumeration) {
    const auto number = ptp::ValueAsInteger(desc->dataType, value);
    if (number && *number > *current) ++higher;
  }
  return kQualityFromTheTop[std::min<std::size_t>(higher, std::size(kQualityFromTheTop) - 1)];
}

}  // namespace

PictureSettings PictureSettingsFor(const CameraSpec& spec, const PropertyModel& properties) {
  PictureSettings settings{spec.frameWidth, spec.frameHeight, 85};
  if (!spec.modelData->HasReleaseControl()) {
    const auto current = properties.Value(ptp::prop::StdImageSize);
    const auto text = current ? ptp::ValueAsString(*current) : std::nullopt;
    if (const auto size = text ? spec.standardPictureSizes.find(*text) : spec.standardPictureSizes.end();
        size != spec.standardPictureSizes.end()) {
      settings.width = size->second.width;
      settings.height = size->second.height;
    }
    settings.quality = StandardQuality(properties);
    return settings;
  }
  const auto sizeValue = properties.Number(ptp::prop::ImageSize).value_or(0);
  if (const auto size = spec.pictureSizes.find(static_cast<std::uint8_t>(sizeValue)); size != spec.pictureSizes.end()) {
    settings.width = size->second.width;
    settings.height = size->second.height;
  }
  settings.quality = PowerShotQuality(properties.Number(ptp::prop::Quality).value_or(3));
  return settings;
}

}  // namespace vcam
