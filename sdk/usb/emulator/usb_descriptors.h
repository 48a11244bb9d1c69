#pragma once
// The USB descriptors of an emulated camera: one configuration with the still-image interface (class 6,
// subclass 1, protocol 1) and its three endpoints, and the string descriptors of the camera's model.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace usbemu {

inline constexpr std::uint8_t kBulkIn = 0x81;
inline constexpr std::uint8_t kBulkOut = 0x02;
inline constexpr std::uint8_t kInterruptIn = 0x83;
inline constexpr std::uint16_t kBulkPacketSize = 512;  // high speed
inline constexpr std::uint16_t kInterruptPacketSize = 8;

struct DeviceIdentity {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::u16string manufacturer;
  std::u16string product;
  std::u16string serial;
  // The configuration descriptor's bytes as the device offers them; empty: the camera's own. Tests give
  // malformed ones here.
  std::vector<std::uint8_t> configuration;
};

// Device descriptor, then the configuration with its interface and endpoint descriptors: the bytes the
// kernel offers as the device's "descriptors" file and at the start of its usbfs node.
std::vector<std::uint8_t> DescriptorBlock(const DeviceIdentity& identity);
std::vector<std::uint8_t> DeviceDescriptor(const DeviceIdentity& identity);
std::vector<std::uint8_t> ConfigurationDescriptor();
// The configuration the device offers: the identity's own bytes, or the camera's.
std::vector<std::uint8_t> ConfigurationOf(const DeviceIdentity& identity);
// String descriptor `index` (0 the language list, 1 manufacturer, 2 product, 3 serial number).
std::optional<std::vector<std::uint8_t>> StringDescriptor(const DeviceIdentity& identity, std::uint8_t index);

}  // namespace usbemu
