#include "access/report_names.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeName {
  std::uint16_t code;
  const char* name;
};

template <std::size_t N>
const char* Find(const CodeName (&table)[N], std::uint16_t code) {
  const auto found = std::find_if(std::begin(table), std::end(table), [code](const CodeName& e) { return e.code == code; });
  return found == std::end(table) ? nullptr : found->name;
}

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

// Spelled exactly as the SDK spells them, misspellings included.
constexpr CodeName kProperties[] = {
    {0xD001, "prPTP_DEV_PROP_BUZZER"},
    {0xD002, "prPTP_DEV_PROP_BATTERY_KIND"},
    {0xD003, "prPTP_DEV_PROP_BATTERY_STATUS"},
    {0xD006, "prPTP_DEV_PROP_COMP_QUALITY"},
    {0xD007, "prPTP_DEV_PROP_FULLVIEW_FILE_FORMAT"},
    {0xD008, "prPTP_DEV_PROP_IMAGE_SIZE"},
    {0xD009, "prPTP_DEV_PROP_SELFTIMER"},
    {0xD00A, "prPTP_DEV_PROP_STROBE_SETTING"},
    {0xD00B, "prPTP_DEV_PROP_BEEP"},
    {0xD00C, "prPTP_DEV_PROP_EXPOSURE_MODE"},
    {0xD00D, "prPTP_DEV_PROP_IMAGE_MODE"},
    {0xD00E, "prPTP_DEV_PROP_DRIVE_MODE"},
    {0xD00F, "prPTP_DEV_PROP_EZOOM"},
    {0xD010, "prPTP_DEV_PROP_ML_WEI_MODE"},
    {0xD011, "prPTP_DEV_PROP_AF_DISTANCE"},
    {0xD012, "prPTP_DEV_PROP_FOCUS_POINT_SETTING"},
    {0xD013, "prPTP_DEV_PROP_WB_SETTING"},
    {0xD014, "prPTP_DEV_PROP_SLOW_SHUTTER_SETTING"},
    {0xD015, "prPTP_DEV_PROP_AF_MODE"},
    {0xD016, "prPTP_DEV_PROP_IMAGE_STABILIZATION"},
    {0xD017, "prPTP_DEV_PROP_CONTRAST"},
    {0xD018, "prPTP_DEV_PROP_COLOR_GAIN"},
    {0xD019, "prPTP_DEV_PROP_SHARPNESS"},
    {0xD01A, "prPTP_DEV_PROP_SENSITIVITY"},
    {0xD01B, "prPTP_DEV_PROP_PARAMETER_SET"},
    {0xD01C, "prPTP_DEV_PROP_ISO"},
    {0xD01D, "prPTP_DEV_PROP_AV"},
    {0xD01E, "prPTP_DEV_PROP_TV"},
    {0xD01F, "prPTP_DEV_PROP_EXPOSURE_COMP"},
    {0xD020, "prPTP_DEV_PROP_FLASH_COMP"},
    {0xD021, "prPTP_DEV_PROP_AEB_EXPOSURE_COMP"},
    {0xD023, "prPTP_DEV_PROP_AV_OPEN"},
    {0xD024, "prPTP_DEV_PROP_AV_MAX"},
    {0xD025, "prPTP_DEV_PROP_FOCAL_LENGTH"},
    {0xD026, "prPTP_DEV_PROP_FOCAL_LENGTH_TELE"},
    {0xD027, "prPTP_DEV_PROP_FOCAL_LENGTH_WIDE"},
    {0xD028, "prPTP_DEV_PROP_FOCAL_LENGTH_DENOMI"},
    {0xD029, "prPTP_DEV_PROP_CAPTURE_TRANSFER_MODE"},
    {0xD02A, "prPTP_DEV_PROP_ZOOM_POS"},
    {0xD02C, "prPTP_DEV_PROP_SUPPORTED_SIZE"},
    {0xD02D, "prPTP_DEV_PROP_SUPPORTED_THUMB_SIZE"},
    {0xD031, "prPTP_DEV_PROP_FIRMWARE_VERSION"},
    {0xD032, "prPTP_DEV_PROP_CAMERA_MODEL_NAME"},
    {0xD033, "prPTP_DEV_PROP_OWNER_NAME"},
    {0xD034, "prPTP_DEV_PROP_CAMERA_TIME"},
    {0xD036, "prPTP_DEV_PROP_CAMERA_OUTPUT"},
    {0xD037, "prPTP_DEV_PROP_DISP_AV"},
    {0xD038, "prPTP_DEV_PROP_AV_OPEN_APEX"},
    {0xD039, "prPTP_DEV_PROP_EZOOM_SIZE"},
    {0xD03A, "prPTP_DEV_PROP_ML_SPOT_POS"},
    {0xD03B, "prPTP_DEV_PROP_DISP_AV_MAX"},
    {0xD03C, "prPTP_DEV_PROP_AV_MAX_APEX"},
    {0xD03D, "prPTP_DEV_PROP_EZOOM_START_POS"},
    {0xD03E, "prPTP_DEV_PROP_FOCAL_LENGTH_OF_TELE"},
    {0xD03F, "prPTP_DEV_PROP_EZOOM_SIZE_OF_TELE"},
    {0xD040, "prPTP_DEV_PROP_PHOTO_EFFECT"},
    {0xD041, "prPTP_DEV_PROP_AF_LIGHT"},
    {0xD042, "prPTP_DEV_PROP_FLASH_QUANTITY"},
    {0xD043, "prPTP_DEV_PROP_ROTATION_ANGLE"},
    {0xD044, "prPTP_DEV_PROP_ROTATION_SENCE"},
    {0xD048, "prPTP_DEV_PROP_IMEGE_FILE_SIZE"},
    {0xD049, "prPTP_DEV_PROP_CAMERA_MODEL_ID"},
};

constexpr CodeName kImageFormats[] = {
    {0x3801, "prPTP_EXIF_JPEG"},
    {0xB101, "prPTP_CRW"},
};

static_assert(std::size(kProperties) == 62);

}  // namespace

const char* OperationName(std::uint16_t code) { return Find(kOperations, code); }
const char* EventName(std::uint16_t code) { return Find(kEvents, code); }
const char* PropertyName(std::uint16_t code) { return Find(kProperties, code); }
const char* ImageFormatName(std::uint16_t code) { return Find(kImageFormats, code); }
