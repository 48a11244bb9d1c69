#pragma once
// How the USB bus names a camera: its place on the bus (bus number and port path, as sysfs writes them)
// and, when the camera told it, its serial number. A camera plugged into another port is another device;
// one plugged back into the same port is the same device only if it is the same camera.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace usb {

// "usb:1-3" or "usb:1-1.4:0123456789" (bus 1, ports 1 then 4, serial 0123456789).
inline std::u16string InternalName(std::uint8_t bus, std::span<const std::uint8_t> ports, std::u16string_view serial) {
  std::string place = "usb:" + std::to_string(bus) + "-";
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (i > 0) place += '.';
    place += std::to_string(ports[i]);
  }
  std::u16string name(place.begin(), place.end());
  if (!serial.empty()) {
    name += u':';
    name += serial;
  }
  return name;
}

// The usbfs node of a device: /dev/bus/usb/BBB/DDD.
inline std::string DeviceNode(std::uint8_t bus, std::uint8_t address) {
  char text[32];
  std::snprintf(text, sizeof text, "/dev/bus/usb/%03u/%03u", static_cast<unsigned>(bus),
                static_cast<unsigned>(address));
  return text;
}

}  // namespace usb
