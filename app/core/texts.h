#pragma once
// The fixed texts the program shows, in one place. They are used exactly as they stand, in Russian, and
// marked for their translations: shown through Tr (core/translation.h), they speak the user's language.

#include <string>

#include "core/translation.h"

namespace lum::text {

// The program name: the caption of every message box.
inline constexpr const char* kProgramName = "LUM";

inline constexpr Text kAlreadyRunning = LUM_TEXT("Программа Korvel Lumetra уже запущена.");

inline constexpr Text kStartFailed = LUM_TEXT("Не удалось запустить приложение.");
inline constexpr Text kLibraryInitFailed = LUM_TEXT("Ошибка инициализации библиотеки управления камерой.");
inline constexpr Text kConnectFailed = LUM_TEXT("Не удалось подключиться к устройству.");
inline constexpr Text kDeviceNotResponding = LUM_TEXT("Устройство не отвечает на запросы");
// Reasons of a failed connect that the user can act on; the device node goes between the two parts.
inline constexpr Text kNoDeviceAccess = LUM_TEXT("Нет прав на доступ к устройству камеры ");
inline constexpr Text kNoDeviceAccessFix = LUM_TEXT(
    ". Установите правило udev из комплекта программы (udev/70-lum-powershot.rules, см. раздел «Real cameras» "
    "в README) и подключите камеру заново.");
inline constexpr Text kDeviceHeldElsewhere = LUM_TEXT("Камера занята другой программой");
inline constexpr Text kDeviceHeldElsewhereFix = LUM_TEXT(
    ". Обычно её держит монитор томов рабочего стола (gvfs): освободите камеру командой «gio mount -s gphoto2» "
    "или закройте программу, которая с ней работает, и подключите камеру заново.");
inline constexpr Text kNoRemoteControl = LUM_TEXT("Эта камера не поддерживает дистанционное управление.");
inline constexpr Text kCannotStartPreview = LUM_TEXT("Невозможно начать просмотр.");
inline constexpr Text kNoCameraConnected = LUM_TEXT("Не подключена камера.");
inline constexpr Text kCannotShoot = LUM_TEXT("Невозможно сделать снимок.");

inline constexpr Text kNoCameras = LUM_TEXT("Нет подключенных камер");
// Over the live image once the camera library lost the current camera; its model name follows.
inline constexpr Text kCameraNotAnswering = LUM_TEXT("Камера не отвечает: ");
inline constexpr Text kCameraNotAnsweringFix =
    LUM_TEXT("\nВыключите камеру и включите её снова или подключите её заново.");
inline constexpr Text kCameraDisconnected = LUM_TEXT("Камера отключена: ");
// Over the preview of a camera that has no view finder, and for the automatic adjustments of one that
// cannot be asked for them.
inline constexpr Text kNoLiveImage = LUM_TEXT("Эта камера не передаёт изображение для просмотра.");
inline constexpr Text kNoAutoAdjust = LUM_TEXT("Эта камера не выполняет автонастройку по команде.");
// Over the preview while the camera adjusts itself ("Обновить фокус", "Корректировать цвет", the menu's
// adjustments), and how it ended.
inline constexpr Text kFocusing = LUM_TEXT("Камера фокусируется…");
inline constexpr Text kAdjustingColour = LUM_TEXT("Камера настраивает экспозицию и баланс белого…");
inline constexpr Text kAdjustingAll = LUM_TEXT("Камера настраивает экспозицию, фокус и баланс белого…");
inline constexpr Text kAdjustmentDone = LUM_TEXT("Готово.");
inline constexpr Text kAdjustmentFailed = LUM_TEXT("Камера не выполнила автонастройку.");

// The menu "Вид": the magnifier at each of its magnifications, and what the picture says while magnified.
inline constexpr Text kMagnifierTwice = LUM_TEXT("Лупа фокусировки 2×");
inline constexpr Text kMagnifierFourTimes = LUM_TEXT("Лупа фокусировки 4×");
inline std::string MagnifierBadge(int factor) { return Tr(LUM_TEXT("Лупа %1×"), factor); }

inline constexpr Text kBatteryLow = LUM_TEXT("У камеры садится батарейка.\n");
inline constexpr Text kBatteryLevel = LUM_TEXT(" Уровень заряда: ");

// The two parts of the error box (ShowError): the action that failed, and why.
inline constexpr Text kErrorLabel = LUM_TEXT("Ошибка:");
inline constexpr Text kReasonLabel = LUM_TEXT("Причина:");

// Failures of our own boundaries: an action that raised instead of returning a result.
inline constexpr Text kSettingNotApplied = LUM_TEXT("Не удалось изменить настройку камеры.");
inline constexpr Text kDeviceListNotUpdated = LUM_TEXT("Не удалось обновить список камер.");
inline constexpr Text kReportNotWritten = LUM_TEXT("Не удалось записать отчёт о камере.");
inline constexpr Text kDefinitionsEditorFailed = LUM_TEXT("Не удалось открыть редактор определений свойств.");
inline constexpr Text kAutoAdjustFailed = LUM_TEXT("Не удалось выполнить автонастройку камеры.");
inline constexpr Text kInstanceCheckFailed = LUM_TEXT("Не удалось проверить, не запущена ли программа уже.");
inline constexpr Text kUnknownReason = LUM_TEXT("Неизвестная ошибка.");
inline constexpr Text kProgramFolderUnusable = LUM_TEXT("Папка программы недоступна: ");
inline constexpr Text kConfigNotSaved = LUM_TEXT("Не удалось сохранить настройки программы.");
// Said once at start when the program folder cannot be written: what is not kept, and why.
inline std::string NothingWillBeSaved(const std::string& logFileName) {
  return Tr(LUM_TEXT("Не будут сохранены настройки программы (config.ini), журнал (%1) и профили (Profiles)."),
            logFileName);
}
inline constexpr Text kProgramFolderReadOnly = LUM_TEXT("Папка программы недоступна для записи: ");
inline constexpr Text kFileNotWritable = LUM_TEXT(" недоступен для записи.");
inline constexpr Text kConfigTooLarge = LUM_TEXT(" больше 1 МБ: файл настроек такого размера не читается.");

}  // namespace lum::text
