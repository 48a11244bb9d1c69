#pragma once
// The camera's PTP DeviceInfo dataset as the library keeps it. The parse never reads past the buffer; a
// dataset shorter than its counts keeps the fields read so far.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace camera {

struct CameraInfo {
  std::uint16_t standardVersion = 0;
  std::uint32_t vendorExtensionId = 0;
  std::uint16_t vendorExtensionVersion = 0;
  std::optional<std::u16string> vendorExtensionDesc;  // absent when the camera sent a count of 0
  std::uint16_t functionalMode = 0;
  std::vector<std::uint16_t> operations;
  std::vector<std::uint16_t> events;
  std::vector<std::uint16_t> deviceProperties;
  std::vector<std::uint16_t> captureFormats;
  std::vector<std::uint16_t> imageFormats;
  std::optional<std::u16string> manufacturer;
  std::optional<std::u16string> model;
  std::optional<std::u16string> deviceVersion;
  std::optional<std::u16string> serialNumber;
};

// Reads the dataset field by field in its order; stops at the first field that does not fit.
CameraInfo ParseCameraInfo(std::span<const std::uint8_t> dataset);

}  // namespace camera
