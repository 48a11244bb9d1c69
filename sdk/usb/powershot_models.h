#pragma once
// PowerShot models by USB product id (vendor 0x04A9), for the camera list before a camera is connected.

#include <cstdint>
#include <string>

namespace usb {

inline constexpr std::uint16_t kCanonVendorId = 0x04A9;

// The model's name, or "Canon camera 04a9:xxxx" for a product id not in the table.
std::u16string ModelName(std::uint16_t productId);

}  // namespace usb
