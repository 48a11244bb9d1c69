// The camera's DeviceInfo data set as the camera library reads it, and the device report made of it; the
// leading bytes also stand in for the SDK's device information table. What is read stays within the data
// set, and the report is text that converts to the report file's code page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "access/camera_info.h"
#include "access/device_report.h"
#include "common/file_text.h"
#include "prsdk/prsdk.h"

using camera::CameraInfo;
using camera::FormatFullInformation;
using camera::FormatInformationTable;
using camera::ParseCameraInfo;
using camera::ToFileText;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::size_t Units(const std::optional<std::u16string>& text) { return text ? text->size() : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CameraInfo info = ParseCameraInfo(std::span(data, size));
  // Each list costs two bytes a code and each string two bytes a unit, besides their counts.
  const std::size_t codes = info.operations.size() + info.events.size() + info.deviceProperties.size() +
                            info.captureFormats.size() + info.imageFormats.size();
  const std::size_t units = Units(info.vendorExtensionDesc) + Units(info.manufacturer) + Units(info.model) +
                            Units(info.deviceVersion) + Units(info.serialNumber);
  Check(2 * (codes + units) <= size);

  const std::string report = FormatFullInformation(info);
  (void)ToFileText(report);

  // The table as the SDK hands it over, with whatever the input puts in its name fields.
  prDeviceInfoTable table{};
  std::memcpy(&table, data, std::min(size, sizeof table));
  const std::string tableText = FormatInformationTable(table);
  Check(tableText.rfind("***INFORMATION TABLE***", 0) == 0);
  (void)ToFileText(tableText);
  return 0;
}
