#pragma once
// The camera properties LUM knows, in one table: each property's code, PTP data type, the SDK's name in the
// device report, its name and value names in the default definitions (props.xml) and what its numbers mean.
// Plain data without any toolkit, so that every layer includes it and takes the columns it needs: sdk/ the
// codes and data types, camera/ the report's names, the default definitions and the meanings. Which codes
// are one setting, and the control that shows it, are in catalog/settings.h. What a virtual camera offers
// is its model's (sdk/virtual/models/).
//
// A new property is one row in kProperties (ascending code), with its value list above it when it has one,
// and a named code in `prop` when code refers to it by name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "catalog/meanings.h"

namespace catalog {

// PTP data type codes.
enum class DataType : std::uint16_t {
  Undefined = 0x0000,
  Int8 = 0x0001,
  UInt8 = 0x0002,
  Int16 = 0x0003,
  UInt16 = 0x0004,
  Int32 = 0x0005,
  UInt32 = 0x0006,
  Int64 = 0x0007,
  UInt64 = 0x0008,
  Int128 = 0x0009,
  UInt128 = 0x000A,
  // Arrays: u32 count, then the elements of the type 0x4000 below (0x4001 of INT8 ... 0x400A of UINT128).
  ArrayInt8 = 0x4001,
  ArrayUInt8 = 0x4002,
  ArrayInt16 = 0x4003,
  ArrayUInt16 = 0x4004,
  ArrayInt32 = 0x4005,
  ArrayUInt32 = 0x4006,
  ArrayInt64 = 0x4007,
  ArrayUInt64 = 0x4008,
  ArrayInt128 = 0x4009,
  ArrayUInt128 = 0x400A,
  String = 0xFFFF,
};

// The codes that code refers to by name.
namespace prop {
inline constexpr std::uint16_t BatteryKind = 0xD002;
inline constexpr std::uint16_t BatteryStatus = 0xD003;
inline constexpr std::uint16_t Quality = 0xD006;
inline constexpr std::uint16_t ImageSize = 0xD008;
inline constexpr std::uint16_t SelfTimer = 0xD009;
inline constexpr std::uint16_t Flash = 0xD00A;
inline constexpr std::uint16_t ExposureMode = 0xD00C;
inline constexpr std::uint16_t Metering = 0xD010;
inline constexpr std::uint16_t AfDistance = 0xD011;
inline constexpr std::uint16_t FocusPoint = 0xD012;
inline constexpr std::uint16_t WhiteBalance = 0xD013;
inline constexpr std::uint16_t Iso = 0xD01C;
inline constexpr std::uint16_t Av = 0xD01D;
inline constexpr std::uint16_t Tv = 0xD01E;
inline constexpr std::uint16_t ExposureComp = 0xD01F;
inline constexpr std::uint16_t FlashComp = 0xD020;
inline constexpr std::uint16_t CaptureTransferMode = 0xD029;
inline constexpr std::uint16_t ZoomPosition = 0xD02A;
inline constexpr std::uint16_t SupportedSizes = 0xD02C;
inline constexpr std::uint16_t ModelName = 0xD032;
inline constexpr std::uint16_t PhotoEffect = 0xD040;
inline constexpr std::uint16_t AfLight = 0xD041;
inline constexpr std::uint16_t EventRouting = 0xD045;

// The standard's device properties (ISO 15740, 0x5001-0x501F), as cameras without a vendor extension of
// their own offer their settings.
inline constexpr std::uint16_t StdBatteryLevel = 0x5001;
inline constexpr std::uint16_t StdFunctionalMode = 0x5002;
inline constexpr std::uint16_t StdImageSize = 0x5003;             // a string "WxH"
inline constexpr std::uint16_t StdCompressionSetting = 0x5004;    // UINT8, larger is better quality
inline constexpr std::uint16_t StdWhiteBalance = 0x5005;
inline constexpr std::uint16_t StdRgbGain = 0x5006;
inline constexpr std::uint16_t StdFNumber = 0x5007;               // UINT16, f-number × 100
inline constexpr std::uint16_t StdFocalLength = 0x5008;           // UINT32, 0.01 mm
inline constexpr std::uint16_t StdFocusDistance = 0x5009;         // UINT16, mm
inline constexpr std::uint16_t StdFocusMode = 0x500A;
inline constexpr std::uint16_t StdExposureMeteringMode = 0x500B;
inline constexpr std::uint16_t StdFlashMode = 0x500C;
inline constexpr std::uint16_t StdExposureTime = 0x500D;          // UINT32, 0.1 ms
inline constexpr std::uint16_t StdExposureProgramMode = 0x500E;
inline constexpr std::uint16_t StdExposureIndex = 0x500F;         // UINT16, ISO speed
inline constexpr std::uint16_t StdExposureBiasCompensation = 0x5010;  // INT16, 0.001 EV
inline constexpr std::uint16_t StdDateTime = 0x5011;              // a string "YYYYMMDDThhmmss"
inline constexpr std::uint16_t StdCaptureDelay = 0x5012;          // UINT32, ms
inline constexpr std::uint16_t StdStillCaptureMode = 0x5013;
inline constexpr std::uint16_t StdContrast = 0x5014;
inline constexpr std::uint16_t StdSharpness = 0x5015;
inline constexpr std::uint16_t StdDigitalZoom = 0x5016;           // UINT8, magnification × 10
inline constexpr std::uint16_t StdEffectMode = 0x5017;
inline constexpr std::uint16_t StdBurstNumber = 0x5018;
inline constexpr std::uint16_t StdBurstInterval = 0x5019;
inline constexpr std::uint16_t StdTimelapseNumber = 0x501A;
inline constexpr std::uint16_t StdTimelapseInterval = 0x501B;
inline constexpr std::uint16_t StdFocusMeteringMode = 0x501C;
inline constexpr std::uint16_t StdUploadUrl = 0x501D;
inline constexpr std::uint16_t StdArtist = 0x501E;
inline constexpr std::uint16_t StdCopyrightInfo = 0x501F;
}  // namespace prop

// One value of a property: its number and its name in the default definitions (empty: props.xml names it
// not).
struct Value {
  std::int64_t number;
  const char* name = "";
};

struct Property {
  std::uint16_t code;
  const char* reportName = nullptr;  // the SDK's symbolic name, as the device report lists it; null: left out
  DataType type = DataType::Undefined;
  const char* name = nullptr;          // the name in the default definitions; null: props.xml defines it not
  std::span<const Value> values = {};  // a named list in props.xml; a range when none of them has a name
  Meaning meaning = Meaning::Number;   // how a number props.xml does not name is shown
};

namespace values {

// clang-format off
inline constexpr Value kQuality[] = {
    {5, "Наилучшее"}, {3, "Высокое"}, {2, "Обычное"}, {1, "Экономичное"}, {4, "Без потерь"}};
inline constexpr Value kImageSize[] = {
    {0, "Большой"}, {1, "Средний 1"}, {3, "Средний 2"}, {7, "Средний 3"}, {2, "Маленький"}};
inline constexpr Value kFlash[] = {{0, "Выключена"},
                                   {1, "Авто"},
                                   {2, "Включена"},
                                   {3, "Уменьшение эффекта красных глаз"},
                                   {4, "Медленная синхронизация"},
                                   {5, "Авто с уменьшением красных глаз"},
                                   {6, "Включена с уменьшением красных глаз"}};
// 1 program, 2 shutter priority, 3 aperture priority, 4 manual.
inline constexpr Value kExposureMode[] = {{0, "Авто"},
                                          {1, "Программа (P)"},
                                          {2, "Приоритет выдержки (Tv)"},
                                          {3, "Приоритет диафрагмы (Av)"},
                                          {4, "Ручной (M)"}};
// As real PowerShots list them: 3 first, their current value (evaluative, the cameras' default); the
// meanings of 0 and 1 follow libgphoto2's labels (docs/cameras/a640.md).
inline constexpr Value kMetering[] = {{3, "Оценочный"}, {0, "Центровзвешенный"}, {1, "Точечный"}};
inline constexpr Value kAfDistance[] = {
    {0, "Ручная фокусировка"}, {1, "Автофокус"}, {3, "Макро"}, {4, "Супермакро"}, {7, "Бесконечность"}};
inline constexpr Value kFocusPoint[] = {{0x1000, "Центр (вручную)"},
                                        {0x1001, "Центр (авто)"},
                                        {0x3000, "Несколько точек (вручную)"},
                                        {0x3001, "Несколько точек (авто)"},
                                        {0x3002, "Справа"},
                                        {0x3003, "В центре"},
                                        {0x3004, "Слева"}};
inline constexpr Value kWhiteBalance[] = {{0, "Авто"},
                                          {1, "Дневной свет"},
                                          {2, "Облачно"},
                                          {3, "Лампы накаливания"},
                                          {4, "Лампы дневного света"},
                                          {7, "Лампы дневного света H"},
                                          {5, "Вспышка"},
                                          {6, "Ручной"},
                                          {15, "Ручной 1"},
                                          {16, "Ручной 2"},
                                          {9, "Цветовая температура"}};
inline constexpr Value kIso[] = {{0, "Авто"},   {0x40, "50"}, {0x43, "64"},
                                 {0x45, "80"},  {0x48, "100"},       {0x50, "200"},
                                 {0x58, "400"}, {0x60, "800"},       {0x68, "1600"}};
inline constexpr Value kAv[] = {{0x20, "f/2.8"}, {0x23, "f/3.2"}, {0x25, "f/3.5"}, {0x28, "f/4"},
                                {0x2B, "f/4.5"}, {0x2D, "f/5"},   {0x30, "f/5.6"}, {0x33, "f/6.3"},
                                {0x35, "f/7.1"}, {0x38, "f/8"}};
inline constexpr Value kTv[] = {{0x10, "30 с"},  {0x18, "15 с"},   {0x38, "1 с"},    {0x40, "1/2"},
                                {0x48, "1/4"},   {0x50, "1/8"},    {0x58, "1/15"},   {0x60, "1/30"},
                                {0x68, "1/60"},  {0x70, "1/125"},  {0x78, "1/250"},  {0x80, "1/500"},
                                {0x88, "1/1000"}, {0x90, "1/2000"}};
// Exposure and flash compensation, +2 EV to -2 EV in thirds.
inline constexpr Value kCompensation[] = {{0x08, "+2"},     {0x0B, "+1 2/3"}, {0x0D, "+1 1/3"}, {0x10, "+1"},
                                          {0x13, "+2/3"},   {0x15, "+1/3"},   {0x18, "0"},      {0x1B, "-1/3"},
                                          {0x1D, "-2/3"},   {0x20, "-1"},     {0x23, "-1 1/3"}, {0x25, "-1 2/3"},
                                          {0x28, "-2"}};
inline constexpr Value kPhotoEffect[] = {{0, "Выключен"}, {1, "Яркий"}, {2, "Нейтральный"},
                                         {3, "Мягкий"},   {4, "Сепия"}, {5, "Чёрно-белый"}};
inline constexpr Value kAfLight[] = {{0, "Выключена"}, {1, "Включена"}};

// The standard's enumerations (0 is undefined there; 0x8000 and above are each vendor's own, shown by
// number). Names as for the PowerShot's values where the meaning is the same.
inline constexpr Value kStdWhiteBalance[] = {{1, "Ручной"},
                                             {2, "Авто"},
                                             {3, "Авто (однократно)"},
                                             {4, "Дневной свет"},
                                             {5, "Лампы дневного света"},
                                             {6, "Лампы накаливания"},
                                             {7, "Вспышка"}};
inline constexpr Value kStdFocusMode[] = {{1, "Ручная фокусировка"}, {2, "Автофокус"}, {3, "Автофокус (макро)"}};
inline constexpr Value kStdMetering[] = {
    {1, "Усреднённый"}, {2, "Центровзвешенный"}, {3, "Многоточечный"}, {4, "Точечный (центр)"}};
inline constexpr Value kStdFlashMode[] = {{1, "Авто"},
                                          {2, "Выключена"},
                                          {3, "Включена"},
                                          {4, "Авто с уменьшением красных глаз"},
                                          {5, "Включена с уменьшением красных глаз"},
                                          {6, "Внешняя синхронизация"}};
inline constexpr Value kStdExposureProgram[] = {{1, "Ручной (M)"},
                                                {2, "Авто (P)"},
                                                {3, "Приоритет диафрагмы (Av)"},
                                                {4, "Приоритет выдержки (Tv)"},
                                                {5, "Творческая программа"},
                                                {6, "Динамичная программа"},
                                                {7, "Портрет"}};
// clang-format on

}  // namespace values

using enum DataType;
using enum Meaning;

// In ascending code: code, report name, data type, definition name, values, meaning.
// The PowerShot's report names are spelled exactly as the SDK spells them, misspellings included; the
// standard's follow the standard's own names of its properties, in the same style.
// clang-format off
inline constexpr Property kProperties[] = {
    {prop::StdBatteryLevel, "prPTP_STD_PROP_BATTERY_LEVEL", UInt8},
    {prop::StdFunctionalMode, "prPTP_STD_PROP_FUNCTIONAL_MODE", UInt16},
    {prop::StdImageSize, "prPTP_STD_PROP_IMAGE_SIZE", String, "Размер снимка"},
    {prop::StdCompressionSetting, "prPTP_STD_PROP_COMPRESSION_SETTING", UInt8, "Качество"},
    {prop::StdWhiteBalance, "prPTP_STD_PROP_WHITE_BALANCE", UInt16, "Баланс белого", values::kStdWhiteBalance},
    {prop::StdRgbGain, "prPTP_STD_PROP_RGB_GAIN", String},
    {prop::StdFNumber, "prPTP_STD_PROP_F_NUMBER", UInt16, "Диафрагма (Av)", {}, FNumber},
    {prop::StdFocalLength, "prPTP_STD_PROP_FOCAL_LENGTH", UInt32, nullptr, {}, FocalLength},
    {prop::StdFocusDistance, "prPTP_STD_PROP_FOCUS_DISTANCE", UInt16},
    {prop::StdFocusMode, "prPTP_STD_PROP_FOCUS_MODE", UInt16, "Фокусировка", values::kStdFocusMode},
    {prop::StdExposureMeteringMode, "prPTP_STD_PROP_EXPOSURE_METERING_MODE", UInt16, "Замер экспозиции",
     values::kStdMetering},
    {prop::StdFlashMode, "prPTP_STD_PROP_FLASH_MODE", UInt16, "Вспышка", values::kStdFlashMode},
    {prop::StdExposureTime, "prPTP_STD_PROP_EXPOSURE_TIME", UInt32, "Выдержка (Tv)", {}, ExposureTime},
    {prop::StdExposureProgramMode, "prPTP_STD_PROP_EXPOSURE_PROGRAM_MODE", UInt16, "Режим съёмки",
     values::kStdExposureProgram},
    {prop::StdExposureIndex, "prPTP_STD_PROP_EXPOSURE_INDEX", UInt16, "Чувствительность ISO", {}, ExposureIndex},
    {prop::StdExposureBiasCompensation, "prPTP_STD_PROP_EXPOSURE_BIAS_COMPENSATION", Int16, "Экспокоррекция", {},
     ExposureBias},
    {prop::StdDateTime, "prPTP_STD_PROP_DATE_TIME", String},
    {prop::StdCaptureDelay, "prPTP_STD_PROP_CAPTURE_DELAY", UInt32},
    {prop::StdStillCaptureMode, "prPTP_STD_PROP_STILL_CAPTURE_MODE", UInt16},
    {prop::StdContrast, "prPTP_STD_PROP_CONTRAST", UInt8},
    {prop::StdSharpness, "prPTP_STD_PROP_SHARPNESS", UInt8},
    {prop::StdDigitalZoom, "prPTP_STD_PROP_DIGITAL_ZOOM", UInt8, "Зум", {}, DigitalZoom},
    {prop::StdEffectMode, "prPTP_STD_PROP_EFFECT_MODE", UInt16},
    {prop::StdBurstNumber, "prPTP_STD_PROP_BURST_NUMBER", UInt16},
    {prop::StdBurstInterval, "prPTP_STD_PROP_BURST_INTERVAL", UInt16},
    {prop::StdTimelapseNumber, "prPTP_STD_PROP_TIMELAPSE_NUMBER", UInt16},
    {prop::StdTimelapseInterval, "prPTP_STD_PROP_TIMELAPSE_INTERVAL", UInt32},
    {prop::StdFocusMeteringMode, "prPTP_STD_PROP_FOCUS_METERING_MODE", UInt16},
    {prop::StdUploadUrl, "prPTP_STD_PROP_UPLOAD_URL", String},
    {prop::StdArtist, "prPTP_STD_PROP_ARTIST", String},
    {prop::StdCopyrightInfo, "prPTP_STD_PROP_COPYRIGHT_INFO", String},
    {0xD001, "prPTP_DEV_PROP_BUZZER"},
    {prop::BatteryKind, "prPTP_DEV_PROP_BATTERY_KIND", UInt16},
    {prop::BatteryStatus, "prPTP_DEV_PROP_BATTERY_STATUS", UInt32},
    {prop::Quality, "prPTP_DEV_PROP_COMP_QUALITY", UInt8, "Качество", values::kQuality},
    {0xD007, "prPTP_DEV_PROP_FULLVIEW_FILE_FORMAT"},
    {prop::ImageSize, "prPTP_DEV_PROP_IMAGE_SIZE", UInt8, "Размер снимка", values::kImageSize},
    {prop::SelfTimer, "prPTP_DEV_PROP_SELFTIMER", UInt16},
    {prop::Flash, "prPTP_DEV_PROP_STROBE_SETTING", UInt8, "Вспышка", values::kFlash},
    {0xD00B, "prPTP_DEV_PROP_BEEP"},
    {prop::ExposureMode, "prPTP_DEV_PROP_EXPOSURE_MODE", UInt8, "Режим съёмки", values::kExposureMode},
    {0xD00D, "prPTP_DEV_PROP_IMAGE_MODE"},
    {0xD00E, "prPTP_DEV_PROP_DRIVE_MODE"},
    {0xD00F, "prPTP_DEV_PROP_EZOOM"},
    {prop::Metering, "prPTP_DEV_PROP_ML_WEI_MODE", UInt8, "Замер экспозиции", values::kMetering},
    {prop::AfDistance, "prPTP_DEV_PROP_AF_DISTANCE", UInt8, "Фокусировка", values::kAfDistance},
    {prop::FocusPoint, "prPTP_DEV_PROP_FOCUS_POINT_SETTING", UInt16, "Точка фокусировки", values::kFocusPoint},
    {prop::WhiteBalance, "prPTP_DEV_PROP_WB_SETTING", UInt8, "Баланс белого", values::kWhiteBalance},
    {0xD014, "prPTP_DEV_PROP_SLOW_SHUTTER_SETTING"},
    {0xD015, "prPTP_DEV_PROP_AF_MODE"},
    {0xD016, "prPTP_DEV_PROP_IMAGE_STABILIZATION"},
    {0xD017, "prPTP_DEV_PROP_CONTRAST"},
    {0xD018, "prPTP_DEV_PROP_COLOR_GAIN"},
    {0xD019, "prPTP_DEV_PROP_SHARPNESS"},
    {0xD01A, "prPTP_DEV_PROP_SENSITIVITY"},
    {0xD01B, "prPTP_DEV_PROP_PARAMETER_SET"},
    {prop::Iso, "prPTP_DEV_PROP_ISO", UInt16, "Чувствительность ISO", values::kIso, PowerShotIso},
    {prop::Av, "prPTP_DEV_PROP_AV", UInt16, "Диафрагма (Av)", values::kAv, PowerShotAperture},
    {prop::Tv, "prPTP_DEV_PROP_TV", UInt16, "Выдержка (Tv)", values::kTv, PowerShotShutter},
    {prop::ExposureComp, "prPTP_DEV_PROP_EXPOSURE_COMP", UInt8, "Экспокоррекция", values::kCompensation,
     PowerShotCompensation},
    {prop::FlashComp, "prPTP_DEV_PROP_FLASH_COMP", UInt8, "Коррекция вспышки", values::kCompensation,
     PowerShotCompensation},
    {0xD021, "prPTP_DEV_PROP_AEB_EXPOSURE_COMP"},
    {0xD023, "prPTP_DEV_PROP_AV_OPEN"},
    {0xD024, "prPTP_DEV_PROP_AV_MAX"},
    {0xD025, "prPTP_DEV_PROP_FOCAL_LENGTH"},
    {0xD026, "prPTP_DEV_PROP_FOCAL_LENGTH_TELE"},
    {0xD027, "prPTP_DEV_PROP_FOCAL_LENGTH_WIDE"},
    {0xD028, "prPTP_DEV_PROP_FOCAL_LENGTH_DENOMI"},
    // Bits: 2 the image to the computer, 4 the thumbnail kept, 8 the image kept on the camera.
    {prop::CaptureTransferMode, "prPTP_DEV_PROP_CAPTURE_TRANSFER_MODE", UInt16},
    {prop::ZoomPosition, "prPTP_DEV_PROP_ZOOM_POS", UInt16, "Зум", {}, ZoomStep},
    {prop::SupportedSizes, "prPTP_DEV_PROP_SUPPORTED_SIZE"},
    {0xD02D, "prPTP_DEV_PROP_SUPPORTED_THUMB_SIZE"},
    {0xD031, "prPTP_DEV_PROP_FIRMWARE_VERSION"},
    {prop::ModelName, "prPTP_DEV_PROP_CAMERA_MODEL_NAME"},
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
    {prop::PhotoEffect, "prPTP_DEV_PROP_PHOTO_EFFECT", UInt16, "Фотоэффект", values::kPhotoEffect},
    {prop::AfLight, "prPTP_DEV_PROP_AF_LIGHT", UInt16, "Подсветка автофокуса", values::kAfLight},
    {0xD042, "prPTP_DEV_PROP_FLASH_QUANTITY"},
    {0xD043, "prPTP_DEV_PROP_ROTATION_ANGLE"},
    {0xD044, "prPTP_DEV_PROP_ROTATION_SENCE"},
    {prop::EventRouting, nullptr, UInt16},
    {0xD048, "prPTP_DEV_PROP_IMEGE_FILE_SIZE"},
    {0xD049, "prPTP_DEV_PROP_CAMERA_MODEL_ID"},
};
// clang-format on

// The row of `code`; null for a code the table has not.
constexpr const Property* Find(std::uint16_t code) {
  const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                   [code](const Property& p) { return p.code == code; });
  return found == std::end(kProperties) ? nullptr : found;
}

namespace detail {

constexpr bool CheckTable() {
  for (std::size_t i = 1; i < std::size(kProperties); ++i) {
    if (kProperties[i - 1].code >= kProperties[i].code) return false;  // ascending, each code once
  }
  // A definition has a data type.
  return std::none_of(std::begin(kProperties), std::end(kProperties),
                      [](const Property& p) { return p.name != nullptr && p.type == DataType::Undefined; });
}

}  // namespace detail

static_assert(detail::CheckTable(), "kProperties: codes ascending and unique, a data type for every definition");

}  // namespace catalog
