#pragma once
// The device report written by CamCtrl::PrintFullInfo: the device's information table, then what the
// camera declares in its DeviceInfo dataset with the codes named. Sections are built as UTF-8 text with "\n"
// line ends; the file holds them in code page 1251 with CR LF (ToFileText).

#include <string>

#include "access/camera_info.h"
#include "prsdk/prsdk.h"

namespace camera {

// From "***INFORMATION TABLE***" to the "Port Type: " line.
std::string FormatInformationTable(const prDeviceInfoTable& table);
// From "\n\n***FULL INFORMATION***" to the last image format.
std::string FormatFullInformation(const CameraInfo& info);

}  // namespace camera
