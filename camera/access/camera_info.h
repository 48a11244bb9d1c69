#pragma once
// The camera's PTP DeviceInfo dataset as the library keeps it: the SDK's own parse, read as far as the
// fields fit, so that the library and the SDK always read a camera alike.

#include <cstdint>
#include <span>

#include "ptp/datasets.h"

namespace camera {

using CameraInfo = ptp::DeviceInfo;

// Reads the dataset field by field in its order; stops at the first field that does not fit.
inline CameraInfo ParseCameraInfo(std::span<const std::uint8_t> dataset) { return ptp::ParseDeviceInfoFields(dataset); }

}  // namespace camera
