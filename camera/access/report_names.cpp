#include "access/report_names.h"

#include <algorithm>
#include <iterator>

#include "catalog/properties.h"

namespace camera {

namespace {

struct CodeName {
  std::uint16_t code;
  const char* name;
};

// N is deduced from the array, so a row can be added without changing a count. The search is
// linear and does not need sorted rows; with a duplicate code the first row would win.
template <std::size_t N>
const char* Find(const CodeName (&table)[N], std::uint16_t code) {
  const auto found =
      std::find_if(std::begin(table), std::end(table), [code](const CodeName& e) { return e.code == code; });
  return found == std::end(table) ? nullptr : found->name;
}

// The names are string literals, so the returned pointers stay valid for the whole run. 0x9014
// gives "prPTP_RC_FOCUS_LOCK"; 0x9010 has no row and gives null.
constexpr CodeName kOperations[] = {
    {0x9008, "prPTP_INITIATE_RELEASE_CONTROL"},
    {0x9009, "prPTP_TERMINATE_RELEASE_CONTROL"},
    {0x900B, "prPTP_RC_INITIATE_VIEW_FINDER"},
    {0x900C, "prPTP_RC_TERMINATE_VIEW_FINDER"},
    {0x900D, "prPTP_RC_RELEASE_DO_AE_AF_AWB"},
    {0x9014, "prPTP_RC_FOCUS_LOCK"},
    {0x9015, "prPTP_RC_FOCUS_UNLOCK"},
    {0x901A, "prPTP_RC_CAPTURE"},
    {0x9020, "prPTP_RC_GET_CHANGED_RELEASE_PARAMS_LIST"},
};

constexpr CodeName kEvents[] = {
    {0x4006, "prPTP_DEVICE_PROP_CHANGED"},
    {0x400D, "prPTP_CAPTURE_COMPLETE"},
    {0xC001, "prPTP_SHUTDOWN_CF_GATE_WAS_OPENED"},
    {0xC005, "prPTP_RESET_HW_ERROR"},
    {0xC006, "prPTP_ABORT_PC_EVF"},
    {0xC007, "prPTP_ENABLE_PC_EVF"},
    {0xC008, "prPTP_FULL_VIEW_RELEASED"},
    {0xC009, "prPTP_THUMBNAIL_RELEASED"},
    {0xC00A, "prPTP_CHANGE_BATTERY_STATUS"},
    {0xC00B, "prPTP_PUSHED_RELEASE_SW"},
    {0xC00C, "prPTP_RC_PROP_CHANGED"},
    {0xC00D, "prPTP_RC_ROTATION_ANGLE_CHANGED"},
    {0xC00E, "prPTP_RC_CHANGED_BY_CAM_UI"},
    {0xD001, "prCAL_SHUTDOWN"},
};

constexpr CodeName kImageFormats[] = {
    {0x3801, "prPTP_EXIF_JPEG"},
    {0xB101, "prPTP_CRW"},
};

// The standard's codes (ISO 15740), named as the SDK names its own, for cameras without Canon's extension.
constexpr CodeName kStandardOperations[] = {
    {0x1001, "prPTP_STD_OP_GET_DEVICE_INFO"},
    {0x1002, "prPTP_STD_OP_OPEN_SESSION"},
    {0x1003, "prPTP_STD_OP_CLOSE_SESSION"},
    {0x1004, "prPTP_STD_OP_GET_STORAGE_I_DS"},
    {0x1005, "prPTP_STD_OP_GET_STORAGE_INFO"},
    {0x1006, "prPTP_STD_OP_GET_NUM_OBJECTS"},
    {0x1007, "prPTP_STD_OP_GET_OBJECT_HANDLES"},
    {0x1008, "prPTP_STD_OP_GET_OBJECT_INFO"},
    {0x1009, "prPTP_STD_OP_GET_OBJECT"},
    {0x100A, "prPTP_STD_OP_GET_THUMB"},
    {0x100B, "prPTP_STD_OP_DELETE_OBJECT"},
    {0x100C, "prPTP_STD_OP_SEND_OBJECT_INFO"},
    {0x100D, "prPTP_STD_OP_SEND_OBJECT"},
    {0x100E, "prPTP_STD_OP_INITIATE_CAPTURE"},
    {0x100F, "prPTP_STD_OP_FORMAT_STORE"},
    {0x1010, "prPTP_STD_OP_RESET_DEVICE"},
    {0x1011, "prPTP_STD_OP_SELF_TEST"},
    {0x1012, "prPTP_STD_OP_SET_OBJECT_PROTECTION"},
    {0x1013, "prPTP_STD_OP_POWER_DOWN"},
    {0x1014, "prPTP_STD_OP_GET_DEVICE_PROP_DESC"},
    {0x1015, "prPTP_STD_OP_GET_DEVICE_PROP_VALUE"},
    {0x1016, "prPTP_STD_OP_SET_DEVICE_PROP_VALUE"},
    {0x1017, "prPTP_STD_OP_RESET_DEVICE_PROP_VALUE"},
    {0x1018, "prPTP_STD_OP_TERMINATE_OPEN_CAPTURE"},
    {0x1019, "prPTP_STD_OP_MOVE_OBJECT"},
    {0x101A, "prPTP_STD_OP_COPY_OBJECT"},
    {0x101B, "prPTP_STD_OP_GET_PARTIAL_OBJECT"},
    {0x101C, "prPTP_STD_OP_INITIATE_OPEN_CAPTURE"},
};

constexpr CodeName kStandardEvents[] = {
    {0x4001, "prPTP_STD_EVENT_CANCEL_TRANSACTION"},
    {0x4002, "prPTP_STD_EVENT_OBJECT_ADDED"},
    {0x4003, "prPTP_STD_EVENT_OBJECT_REMOVED"},
    {0x4004, "prPTP_STD_EVENT_STORE_ADDED"},
    {0x4005, "prPTP_STD_EVENT_STORE_REMOVED"},
    {0x4006, "prPTP_STD_EVENT_DEVICE_PROP_CHANGED"},
    {0x4007, "prPTP_STD_EVENT_OBJECT_INFO_CHANGED"},
    {0x4008, "prPTP_STD_EVENT_DEVICE_INFO_CHANGED"},
    {0x4009, "prPTP_STD_EVENT_REQUEST_OBJECT_TRANSFER"},
    {0x400A, "prPTP_STD_EVENT_STORE_FULL"},
    {0x400B, "prPTP_STD_EVENT_DEVICE_RESET"},
    {0x400C, "prPTP_STD_EVENT_STORAGE_INFO_CHANGED"},
    {0x400D, "prPTP_STD_EVENT_CAPTURE_COMPLETE"},
    {0x400E, "prPTP_STD_EVENT_UNREPORTED_STATUS"},
};

constexpr CodeName kStandardImageFormats[] = {
    {0x3000, "prPTP_STD_FORMAT_UNDEFINED"},
    {0x3001, "prPTP_STD_FORMAT_ASSOCIATION"},
    {0x3002, "prPTP_STD_FORMAT_SCRIPT"},
    {0x3003, "prPTP_STD_FORMAT_EXECUTABLE"},
    {0x3004, "prPTP_STD_FORMAT_TEXT"},
    {0x3005, "prPTP_STD_FORMAT_HTML"},
    {0x3006, "prPTP_STD_FORMAT_DPOF"},
    {0x3007, "prPTP_STD_FORMAT_AIFF"},
    {0x3008, "prPTP_STD_FORMAT_WAV"},
    {0x3009, "prPTP_STD_FORMAT_MP3"},
    {0x300A, "prPTP_STD_FORMAT_AVI"},
    {0x300B, "prPTP_STD_FORMAT_MPEG"},
    {0x300C, "prPTP_STD_FORMAT_ASF"},
    {0x3800, "prPTP_STD_FORMAT_UNDEFINED_IMAGE"},
    {0x3801, "prPTP_STD_FORMAT_EXIF_JPEG"},
    {0x3802, "prPTP_STD_FORMAT_TIFF_EP"},
    {0x3803, "prPTP_STD_FORMAT_FLASH_PIX"},
    {0x3804, "prPTP_STD_FORMAT_BMP"},
    {0x3805, "prPTP_STD_FORMAT_CIFF"},
    {0x3807, "prPTP_STD_FORMAT_GIF"},
    {0x3808, "prPTP_STD_FORMAT_JFIF"},
    {0x3809, "prPTP_STD_FORMAT_PCD"},
    {0x380A, "prPTP_STD_FORMAT_PICT"},
    {0x380B, "prPTP_STD_FORMAT_PNG"},
    {0x380D, "prPTP_STD_FORMAT_TIFF"},
    {0x380E, "prPTP_STD_FORMAT_TIFF_IT"},
    {0x380F, "prPTP_STD_FORMAT_JP2"},
    {0x3810, "prPTP_STD_FORMAT_JPX"},
};

}  // namespace

const char* StandardOperationName(std::uint16_t code) { return Find(kStandardOperations, code); }
const char* StandardEventName(std::uint16_t code) { return Find(kStandardEvents, code); }
const char* StandardPropertyName(std::uint16_t code) {
  // The standard's own codes only: a vendor's (0xD000..) mean something else on another maker's camera.
  return code >= 0x5000 && code < 0x6000 ? PropertyName(code) : nullptr;
}
const char* StandardImageFormatName(std::uint16_t code) { return Find(kStandardImageFormats, code); }

const char* OperationName(std::uint16_t code) { return Find(kOperations, code); }
const char* EventName(std::uint16_t code) { return Find(kEvents, code); }
// The row is tested before its reportName is read, since the catalog may not know the code.
const char* PropertyName(std::uint16_t code) {
  const catalog::Property* row = catalog::Find(code);
  return row == nullptr ? nullptr : row->reportName;
}
const char* ImageFormatName(std::uint16_t code) { return Find(kImageFormats, code); }

}  // namespace camera
