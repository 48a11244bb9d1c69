#pragma once
// What the camera list shows for a camera: its model name, and, when another listed camera has the same
// model, what tells the two apart — the serial number, or the USB bus and port — taken from the device's
// internal name.

#include <string>
#include <string_view>

namespace camera {

// "usb:1-1.4:0123456789" -> "0123456789"; "usb:1-3" -> "USB 1-3"; "virtual:powershot-VC100000001" ->
// "VC100000001"; any other name as it stands, cut to a length that fits a list.
std::u16string DistinguishingMark(std::u16string_view internalName);

// `model` alone, or with the mark in brackets after it when `sameModelListed`.
std::u16string DeviceLabel(std::u16string_view model, std::u16string_view internalName, bool sameModelListed);

}  // namespace camera
