/*
 * Turns the 16-bit codes of a device report into symbolic names. Operations, events and image
 * formats are searched in fixed tables here, while properties are looked up in the catalog. Each
 * function returns null for a code it does not find, which the report uses to leave the code out.
 */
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

}  // namespace

const char* OperationName(std::uint16_t code) { return Find(kOperations, code); }
const char* EventName(std::uint16_t code) { return Find(kEvents, code); }
// The row is tested before its reportName is read, since the catalog may not know the code.
const char* PropertyName(std::uint16_t code) {
  const catalog::Property* row = catalog::Find(code);
  return row == nullptr ? nullptr : row->reportName;
}
const char* ImageFormatName(std::uint16_t code) { return Find(kImageFormats, code); }

}  // namespace camera
