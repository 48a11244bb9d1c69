/*
 * Builds the text shown for a camera in a list, taking a distinguishing part from the internal
 * name only when its model is shared.
 */
#include "access/device_label.h"

namespace camera {

namespace {

constexpr std::u16string_view kUsbPrefix = u"usb:";
constexpr std::u16string_view kVirtualPrefix = u"virtual:powershot-";
constexpr std::size_t kLongestMark = 40;

}  // namespace

std::u16string DistinguishingMark(std::u16string_view internalName) {
  if (internalName.starts_with(kUsbPrefix)) {
    const std::u16string_view rest = internalName.substr(kUsbPrefix.size());
    const std::size_t colon = rest.find(u':');
    // A colon with nothing after it does not count as a serial number: "usb:1-1.4:" gives "USB
    // 1-1.4". Without a colon, find returns npos and the min below falls back to the length limit.
    if (colon != std::u16string_view::npos && colon + 1 < rest.size()) {
      return std::u16string(rest.substr(colon + 1, kLongestMark));
    }
    return u"USB " + std::u16string(rest.substr(0, std::min(colon, kLongestMark)));
  }
  // The bare prefix fails the size test and is returned whole.
  if (internalName.starts_with(kVirtualPrefix) && internalName.size() > kVirtualPrefix.size()) {
    return std::u16string(internalName.substr(kVirtualPrefix.size(), kLongestMark));
  }
  return std::u16string(internalName.substr(0, kLongestMark));
}

std::u16string DeviceLabel(std::u16string_view model, std::u16string_view internalName, bool sameModelListed) {
  std::u16string label(model);
  if (sameModelListed) label += u" (" + DistinguishingMark(internalName) + u")";
  return label;
}

}  // namespace camera
