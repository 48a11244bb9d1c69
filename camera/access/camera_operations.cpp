// The connection's parts of live view, capture and property binding: its own checks, then the view
// finder, the capturer or the property manager.

#include <algorithm>
#include <cerrno>
#include <string>

#include "access/camera_connection.h"
#include "catalog/properties.h"
#include "common/log_file.h"
#include "common/result_codes.h"

namespace camera {

using namespace camera_codes;

// A view finder already running on a full connection counts as success, and the given window is
// then not used. In every other case Start gets the current handle, which is 0 after a shutdown
// event has dropped it.
bool CameraConnection::StartPreview(HWND window) {
  if (FullyConnected() && viewFinder_.Running()) return true;
  return viewFinder_.Start(window, cameraHandle_.load());
}

bool CameraConnection::StopPreview() { return StopLiveView(); }

bool CameraConnection::Snapshoot(const wchar_t* fileName, HWND progressWindow, std::uint32_t transferSize) {
  // The capture transfer mode is the PowerShot's: a camera whose DeviceInfo lists it not is not asked.
  const std::optional<CameraInfo> info = DeviceInfo();
  const auto& listed = info ? info->deviceProperties : std::vector<std::uint16_t>{};
  const bool setsTransferMode =
      !info || std::find(listed.begin(), listed.end(), catalog::prop::CaptureTransferMode) != listed.end();
  return capturer_.Snapshoot(fileName, progressWindow, cameraHandle_.load(), transferSize, setsTransferMode);
}

bool CameraConnection::ReadyToBind(const char* controlName) {
  return ReadyForProperties(std::string("Failed binding property to ") + controlName + ".");
}

bool CameraConnection::ReadyForProperties(const std::string& failed) {
  if (cameraHandle_.load() == 0) {
    ReportError(kZeroHandle, lastError_, failed + " Handle == 0");
    return false;
  }
  // The device information read at connect (and after every query since) says what the camera lists; it
  // is asked again only when the connection holds none, so that a property costs one question.
  if (!DeviceInfo() && !QueryDeviceInfo()) {
    ReportError(kZeroHandle, lastError_, failed + " Property not supported by SDK.");
    return false;
  }
  return true;
}

bool CameraConnection::BindToComboBox(std::uint16_t code, HWND combo) {
  return ReadyToBind("combobox") && properties_.BindToComboBox(code, combo);
}

bool CameraConnection::BindToSlider(std::uint16_t code, HWND slider) {
  return ReadyToBind("slider") && properties_.BindToSlider(code, slider);
}

bool CameraConnection::RebindToComboBox(std::uint16_t code, HWND combo) {
  return ReadyToBind("combobox") && properties_.RebindToComboBox(code, combo);
}

bool CameraConnection::RebindToSlider(std::uint16_t code, HWND slider) {
  return ReadyToBind("slider") && properties_.RebindToSlider(code, slider);
}

// Needs just a handle: unlike the binding calls, it does not go through ReadyForProperties and so
// makes no device information query of its own.
bool CameraConnection::CorrectProperty(HWND control) {
  if (cameraHandle_.load() == 0) {
    ReportError(kZeroHandle, lastError_, "Failed correcting property from control. Handle == 0");
    return false;
  }
  return properties_.CorrectProperty(control);
}

std::optional<PropertyDescription> CameraConnection::DescribeProperty(
    std::uint16_t code, std::shared_ptr<PropertyDefinition>* fileDefinition) {
  if (!ReadyForProperties("Failed describing property.")) return std::nullopt;
  return properties_.Describe(code, fileDefinition);
}

// The && keeps SetValue from running when the gate refuses, so false can come from either step.
bool CameraConnection::SetProperty(std::uint16_t code, std::int32_t number) {
  return ReadyForProperties("Failed setting property.") && properties_.SetValue(code, number);
}

}  // namespace camera
