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

template <std::size_t N>
const char* Find(const CodeName (&table)[N], std::uint16_t code) {
  const auto found =
      std::find_if(std::begin(table), std::end(table), [code](const CodeName& e) { return e.code == code; });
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

constexpr CodeName kImageFormats[] = {
    {0x3801, "prPTP_EXIF_JPEG"},
    {0xB101, "prPTP_CRW"},
};

// ISO 15740's names, for cameras without Canon's extension.
constexpr CodeName kStandardOperations[] = {
    {0x1001, "GetDeviceInfo"},     {0x1002, "OpenSession"},       {0x1003, "CloseSession"},
    {0x1004, "GetStorageIDs"},     {0x1005, "GetStorageInfo"},    {0x1006, "GetNumObjects"},
    {0x1007, "GetObjectHandles"},  {0x1008, "GetObjectInfo"},     {0x1009, "GetObject"},
    {0x100A, "GetThumb"},          {0x100B, "DeleteObject"},      {0x100C, "SendObjectInfo"},
    {0x100D, "SendObject"},        {0x100E, "InitiateCapture"},   {0x100F, "FormatStore"},
    {0x1010, "ResetDevice"},       {0x1011, "SelfTest"},          {0x1012, "SetObjectProtection"},
    {0x1013, "PowerDown"},         {0x1014, "GetDevicePropDesc"}, {0x1015, "GetDevicePropValue"},
    {0x1016, "SetDevicePropValue"}, {0x1017, "ResetDevicePropValue"}, {0x1018, "TerminateOpenCapture"},
    {0x1019, "MoveObject"},        {0x101A, "CopyObject"},        {0x101B, "GetPartialObject"},
    {0x101C, "InitiateOpenCapture"},
};

constexpr CodeName kStandardEvents[] = {
    {0x4001, "CancelTransaction"}, {0x4002, "ObjectAdded"},       {0x4003, "ObjectRemoved"},
    {0x4004, "StoreAdded"},        {0x4005, "StoreRemoved"},      {0x4006, "DevicePropChanged"},
    {0x4007, "ObjectInfoChanged"}, {0x4008, "DeviceInfoChanged"}, {0x4009, "RequestObjectTransfer"},
    {0x400A, "StoreFull"},         {0x400B, "DeviceReset"},       {0x400C, "StorageInfoChanged"},
    {0x400D, "CaptureComplete"},   {0x400E, "UnreportedStatus"},
};

constexpr CodeName kStandardProperties[] = {
    {0x5001, "BatteryLevel"},         {0x5002, "FunctionalMode"},       {0x5003, "ImageSize"},
    {0x5004, "CompressionSetting"},   {0x5005, "WhiteBalance"},         {0x5006, "RGBGain"},
    {0x5007, "FNumber"},              {0x5008, "FocalLength"},          {0x5009, "FocusDistance"},
    {0x500A, "FocusMode"},            {0x500B, "ExposureMeteringMode"}, {0x500C, "FlashMode"},
    {0x500D, "ExposureTime"},         {0x500E, "ExposureProgramMode"},  {0x500F, "ExposureIndex"},
    {0x5010, "ExposureBiasCompensation"}, {0x5011, "DateTime"},        {0x5012, "CaptureDelay"},
    {0x5013, "StillCaptureMode"},     {0x5014, "Contrast"},             {0x5015, "Sharpness"},
    {0x5016, "DigitalZoom"},          {0x5017, "EffectMode"},           {0x5018, "BurstNumber"},
    {0x5019, "BurstInterval"},        {0x501A, "TimelapseNumber"},      {0x501B, "TimelapseInterval"},
    {0x501C, "FocusMeteringMode"},    {0x501D, "UploadURL"},            {0x501E, "Artist"},
    {0x501F, "CopyrightInfo"},
};

constexpr CodeName kStandardImageFormats[] = {
    {0x3000, "Undefined"}, {0x3001, "Association"}, {0x3002, "Script"}, {0x3003, "Executable"},
    {0x3004, "Text"},      {0x3005, "HTML"},        {0x3006, "DPOF"},   {0x3007, "AIFF"},
    {0x3008, "WAV"},       {0x3009, "MP3"},         {0x300A, "AVI"},    {0x300B, "MPEG"},
    {0x300C, "ASF"},       {0x3800, "UndefinedImage"}, {0x3801, "EXIF/JPEG"}, {0x3802, "TIFF/EP"},
    {0x3803, "FlashPix"},  {0x3804, "BMP"},         {0x3805, "CIFF"},   {0x3807, "GIF"},
    {0x3808, "JFIF"},      {0x3809, "PCD"},         {0x380A, "PICT"},   {0x380B, "PNG"},
    {0x380D, "TIFF"},      {0x380E, "TIFF/IT"},     {0x380F, "JP2"},    {0x3810, "JPX"},
};

}  // namespace

const char* StandardOperationName(std::uint16_t code) { return Find(kStandardOperations, code); }
const char* StandardEventName(std::uint16_t code) { return Find(kStandardEvents, code); }
const char* StandardPropertyName(std::uint16_t code) { return Find(kStandardProperties, code); }
const char* StandardImageFormatName(std::uint16_t code) { return Find(kStandardImageFormats, code); }

const char* OperationName(std::uint16_t code) { return Find(kOperations, code); }
const char* EventName(std::uint16_t code) { return Find(kEvents, code); }
const char* PropertyName(std::uint16_t code) {
  const catalog::Property* row = catalog::Find(code);
  return row == nullptr ? nullptr : row->reportName;
}
const char* ImageFormatName(std::uint16_t code) { return Find(kImageFormats, code); }

}  // namespace camera
