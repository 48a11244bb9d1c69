// The connection's parts of live view, capture and property binding: its own checks, then the view
// finder, the capturer or the property manager.

#include <cerrno>

#include "access/camera_connection.h"
#include "access/log_file.h"
#include "access/result_codes.h"

using namespace camera_codes;

bool CameraConnection::StartPreview(HWND window) {
  if (FullyConnected() && viewFinder_.Running()) return true;
  return viewFinder_.Start(window, cameraHandle_.load());
}

bool CameraConnection::StopPreview() { return StopLiveView(); }

bool CameraConnection::Snapshoot(const wchar_t* fileName, HWND progressWindow, std::uint32_t transferSize) {
  return capturer_.Snapshoot(fileName, progressWindow, cameraHandle_.load(), transferSize);
}

bool CameraConnection::BindToComboBox(std::uint16_t code, HWND combo) {
  if (cameraHandle_.load() == 0) {
    ReportError(kZeroHandle, lastError_, "Failed binding property to combobox. Handle == 0");
    return false;
  }
  if (!QueryDeviceInfo()) {
    ReportError(kZeroHandle, lastError_, "Failed binding property to combobox. Property not supported by SDK.");
    return false;
  }
  return properties_.BindToComboBox(code, combo);
}

bool CameraConnection::BindToSlider(std::uint16_t code, HWND slider) {
  if (cameraHandle_.load() == 0) {
    ReportError(kZeroHandle, lastError_, "Failed binding property to slider. Handle == 0");
    return false;
  }
  if (!QueryDeviceInfo()) {
    ReportError(kZeroHandle, lastError_, "Failed binding property to slider. Property not supported by SDK.");
    return false;
  }
  return properties_.BindToSlider(code, slider);
}

bool CameraConnection::CorrectProperty(HWND control) {
  if (cameraHandle_.load() == 0) {
    ReportError(kZeroHandle, lastError_, "Failed correcting property from control. Handle == 0");
    return false;
  }
  return properties_.CorrectProperty(control);
}
