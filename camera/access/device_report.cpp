// The device report: its text, and CameraConnection::PrintFullInfo, which writes it.

#include "access/device_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "access/camera_connection.h"
#include "access/device_table.h"
#include "access/report_names.h"
#include "common/file_text.h"
#include "common/log_file.h"
#include "common/result_codes.h"
#include "platform/codepage.h"
#include "platform/replace_file.h"

namespace camera {

namespace {

// The longest result is "0x" with eight digits and the terminating zero, 11 characters, so the
// buffer always holds it. 255 becomes "0xff".
std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", value);
  return buffer;
}

void NumberLine(std::string& out, std::string_view label, std::uint32_t value) {
  out.append("\n").append(label).append(": ").append(Hex(value));
}

// An absent string prints as "(null)", while one that is present but empty leaves nothing after
// the colon.
void TextLine(std::string& out, std::string_view label, const std::optional<std::u16string>& value) {
  out.append("\n").append(label).append(": ").append(value ? platform::Utf16ToUtf8(*value) : "(null)");
}

// Writes one line for each code that `name` knows and skips the others, so a section may consist
// of its heading alone. The order is that of `codes`, and repeated codes are repeated.
void CodeSection(std::string& out, std::string_view heading, const std::vector<std::uint16_t>& codes,
                 const char* (*name)(std::uint16_t)) {
  out.append("\n\n").append(heading);
  for (const std::uint16_t code : codes) {
    if (const char* known = name(code)) NumberLine(out, known, code);
  }
}

// Writes the report in one step: beside its name first, then renamed over it, so that the file holds the
// whole report or the one before, never a part. Raises std::system_error when it could not be written: the
// caller learns that the report is not there.
void WriteReport(const std::filesystem::path& path, std::string_view bytes) {
  std::string error;
  // An empty path fails here before ReplaceFile is called. EIO stands in when errno is 0, because
  // a system_error with code 0 would read as success.
  if (path.empty() || !platform::ReplaceFile(path, bytes, &error)) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "Cannot write the device report " + path.string() + (error.empty() ? "" : ": " + error));
  }
}

}  // namespace

// The helpers put the line break before each line, so the text ends without one and the next
// section supplies its own.
std::string FormatInformationTable(const prDeviceInfoTable& table) {
  std::string out = "***INFORMATION TABLE***";
  TextLine(out, "Device Internal Name", TableInternalName(table));
  TextLine(out, "Model Name", TableModelName(table));
  const std::uint16_t generation = table.generation;
  const std::uint32_t modelId = table.modelId;
  const std::uint16_t portType = table.portType;
  NumberLine(out, "Generation", generation);
  NumberLine(out, "ModelID", modelId);
  out += "\nPort Type: ";
  out += portType == prPORT_TYPE_WIA ? "WIA" : portType == prPORT_TYPE_STI ? "STI" : "Unknown";
  return out;
}

// A PowerShot (a Canon, or a camera with release control), whose vendor codes the SDK's names are of.
bool NamedBySdk(const CameraInfo& info) {
  constexpr std::uint32_t kCanonVendorExtension = 0x0000000B;
  const auto lists = [&](std::uint16_t code) {
    return std::find(info.operations.begin(), info.operations.end(), code) != info.operations.end();
  };
  if (info.vendorExtensionId == kCanonVendorExtension || (lists(0x9008) && lists(0x901A))) return true;
  return info.manufacturer && info.manufacturer->starts_with(u"Canon");
}

std::string FormatFullInformation(const CameraInfo& info) {
  std::string out = "\n\n***FULL INFORMATION***";
  NumberLine(out, "Standard version", info.standardVersion);
  NumberLine(out, "Vendor extended ID", info.vendorExtensionId);
  NumberLine(out, "Vendor extended version", info.vendorExtensionVersion);
  NumberLine(out, "Function mode", info.functionalMode);
  TextLine(out, "Vendor extended information", info.vendorExtensionDesc);
  TextLine(out, "Company information", info.manufacturer);
  TextLine(out, "Model name", info.model);
  TextLine(out, "Device version", info.deviceVersion);
  TextLine(out, "Serial number", info.serialNumber);
  // The SDK's names are a PowerShot's; another maker's camera is told in the standard's.
  const bool canon = NamedBySdk(info);
  CodeSection(out, "***operations supported by the camera device***", info.operations,
              canon ? OperationName : StandardOperationName);
  CodeSection(out, "***events supported by the camera device***", info.events, canon ? EventName : StandardEventName);
  CodeSection(out, "***properties supported by the camera device***", info.deviceProperties,
              canon ? PropertyName : StandardPropertyName);
  CodeSection(out, "***captured image types supported by the camera device***", info.captureFormats,
              canon ? ImageFormatName : StandardImageFormatName);
  CodeSection(out, "***image types supported by the camera device***", info.imageFormats,
              canon ? ImageFormatName : StandardImageFormatName);
  return out;
}

// Writes the file on every path: empty without a device table, the first section alone without
// device information, otherwise both sections. Only the last returns true. The file is written
// before the error is reported, so when WriteReport throws, the exception reaches the caller and
// ReportError is not called.
bool CameraConnection::PrintFullInfo(const std::filesystem::path& path) {
  using namespace camera_codes;
  if (!deviceTable_) {
    // The empty text replaces a report left from an earlier call, which could otherwise be taken
    // for this camera's.
    WriteReport(path, "");
    ReportError(kNotAvailable, lastError_,
                "Attempt to access pointer to device information table when it isnt initialized.");
    return false;
  }
  std::string text = FormatInformationTable(*deviceTable_);
  // A failed query leaves the information of an earlier query in place, and that is printed.
  QueryDeviceInfo();
  // What is stored decides, not the result of the query above: a failed query with earlier
  // information still gives a full report and true.
  const std::optional<CameraInfo> info = DeviceInfo();
  if (!info) {
    WriteReport(path, ToFileText(text));
    ReportError(kNotAvailable, lastError_,
                "Attempt to access pointer to device full information when it isnt initialized.");
    return false;
  }
  text += FormatFullInformation(*info);
  WriteReport(path, ToFileText(text));
  return true;
}

}  // namespace camera
