/*
 * Chooses by listed operations first and by maker second, then passes the new object the same
 * DeviceInfo.
 */
#include <string_view>

#include "core/personality.h"
#include "core/powershot_personality.h"
#include "core/standard_personality.h"
#include "ptp/codes.h"

namespace sdkcore {
namespace {

constexpr std::uint32_t kCanonVendorExtension = 0x0000000B;

bool IsCanon(const ptp::DeviceInfo& info) {
  if (info.vendorExtensionId == kCanonVendorExtension) return true;
  // Case-sensitive prefix match: "Canon Inc." passes, "CANON" does not.
  return info.manufacturer && std::u16string_view(*info.manufacturer).starts_with(u"Canon");
}

}  // namespace

std::unique_ptr<Personality> ChoosePersonality(const std::optional<ptp::DeviceInfo>& info) {
  std::unique_ptr<Personality> chosen;
  // The null test must stay first, since the other operands dereference info.
  if (!info || (info->Supports(ptp::op::CanonInitiateReleaseControl) && info->Supports(ptp::op::CanonRelease)) ||
      IsCanon(*info)) {
    chosen = std::make_unique<PowerShotPersonality>();
  } else {
    chosen = std::make_unique<StandardPersonality>();
  }
  // Without DeviceInfo the PowerShot flags stay false, so chunks use plain GetPartialObject.
  if (info) chosen->NoteDeviceInfo(*info);
  return chosen;
}

}  // namespace sdkcore
