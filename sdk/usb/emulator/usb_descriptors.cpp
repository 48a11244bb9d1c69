/*
 * Builds the bytes an emulated camera presents as its USB descriptors, out of fixed values and the
 * ids and strings of a DeviceIdentity. The device descriptor and the configuration are joined into
 * one block, while string descriptors are made one at a time by index. Nothing is cached: each
 * call returns a fresh vector.
 */
#include "usb/emulator/usb_descriptors.h"

#include <string_view>

namespace usbemu {
namespace {

// Low byte first, the order of every 16-bit descriptor field: 0x0200 goes out as 00 02.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Endpoint(std::vector<std::uint8_t>& out, std::uint8_t address, std::uint8_t attributes, std::uint16_t packetSize,
              std::uint8_t interval) {
  out.insert(out.end(), {7, 5, address, attributes});
  Put16(out, packetSize);
  out.push_back(interval);
}

// The first byte holds the whole length, so it has to fit in 8 bits: 126 units give 2 + 252 = 254,
// and longer text is cut there. Empty text gives just the two header bytes.
std::vector<std::uint8_t> Utf16Descriptor(std::u16string_view text) {
  const std::size_t units = std::min<std::size_t>(text.size(), 126);
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(2 + 2 * units), 3};
  for (std::size_t i = 0; i < units; ++i) Put16(out, static_cast<std::uint16_t>(text[i]));
  return out;
}

}  // namespace

std::vector<std::uint8_t> DeviceDescriptor(const DeviceIdentity& identity) {
  std::vector<std::uint8_t> out{18, 1};
  Put16(out, 0x0200);                    // USB 2.0
  out.insert(out.end(), {0, 0, 0, 64});  // class per interface, control packet size 64
  Put16(out, identity.vendorId);
  Put16(out, identity.productId);
  Put16(out, 0x0002);                   // device release
  out.insert(out.end(), {1, 2, 3, 1});  // manufacturer, product, serial strings; one configuration
  return out;
}

std::vector<std::uint8_t> ConfigurationDescriptor() {
  std::vector<std::uint8_t> out{9, 2};
  // Total length: this header, the interface and three endpoints, 39 bytes. Another endpoint
  // changes this sum and the interface's endpoint count.
  Put16(out, 9 + 9 + 3 * 7);
  out.insert(out.end(), {1, 1, 0, 0xC0, 1});           // one interface, value 1, self powered, 2 mA
  out.insert(out.end(), {9, 4, 0, 0, 3, 6, 1, 1, 0});  // interface 0: still image, PTP
  Endpoint(out, kBulkIn, 2, kBulkPacketSize, 0);
  Endpoint(out, kBulkOut, 2, kBulkPacketSize, 0);
  // At high speed the interval is an exponent: 2^(9-1) = 256 microframes of 125 us, a poll every
  // 32 ms.
  Endpoint(out, kInterruptIn, 3, kInterruptPacketSize, 9);
  return out;
}

std::vector<std::uint8_t> ConfigurationOf(const DeviceIdentity& identity) {
  return identity.configuration.empty() ? ConfigurationDescriptor() : identity.configuration;
}

std::vector<std::uint8_t> DescriptorBlock(const DeviceIdentity& identity) {
  auto out = DeviceDescriptor(identity);
  const auto configuration = ConfigurationOf(identity);
  out.insert(out.end(), configuration.begin(), configuration.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> StringDescriptor(const DeviceIdentity& identity, std::uint8_t index) {
  switch (index) {
    case 0: return std::vector<std::uint8_t>{4, 3, 0x09, 0x04};  // US English
    case 1: return Utf16Descriptor(identity.manufacturer);
    case 2: return Utf16Descriptor(identity.product);
    case 3: return Utf16Descriptor(identity.serial);
    default: return std::nullopt;
  }
}

}  // namespace usbemu
