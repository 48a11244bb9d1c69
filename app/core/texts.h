#pragma once
// The fixed texts the program shows, in one place. They are used exactly as they stand.

#include <string>

namespace lum::text {

// The program name: the caption of every message box.
inline constexpr const char* kProgramName = "LUM";

inline constexpr const char* kAlreadyRunning = "Программа Korvel Lumetra уже запущена.";

inline constexpr const char* kStartFailed = "Не удалось запустить приложение.";
inline constexpr const char* kLibraryInitFailed = "Ошибка инициализации библиотеки управления камерой.";
inline constexpr const char* kConnectFailed = "Не удалось подключиться к устройству.";
inline constexpr const char* kDeviceNotResponding = "Устройство не отвечает на запросы";
// Reasons of a failed connect that the user can act on; the device node goes between the two parts.
inline constexpr const char* kNoDeviceAccess = "Нет прав на доступ к устройству камеры ";
inline constexpr const char* kNoDeviceAccessFix =
    ". Установите правило udev из комплекта программы (udev/70-lum-powershot.rules, см. раздел «Real cameras» "
    "в README) и подключите камеру заново.";
inline constexpr const char* kDeviceHeldElsewhere = "Камера занята другой программой";
inline constexpr const char* kDeviceHeldElsewhereFix =
    ". Обычно её держит монитор томов рабочего стола (gvfs): освободите камеру командой «gio mount -s gphoto2» "
    "или закройте программу, которая с ней работает, и подключите камеру заново.";
inline constexpr const char* kNoRemoteControl = "Эта камера не поддерживает дистанционное управление.";
inline constexpr const char* kCannotStartPreview = "Невозможно начать просмотр.";
inline constexpr const char* kNoCameraConnected = "Не подключена камера.";
inline constexpr const char* kCannotShoot = "Невозможно сделать снимок.";

inline constexpr const char* kNoCameras = "Нет подключенных камер";
// Over the live image once the camera library lost the current camera; its model name follows.
inline constexpr const char* kCameraNotAnswering = "Камера не отвечает: ";
inline constexpr const char* kCameraNotAnsweringFix =
    "\nВыключите камеру и включите её снова или подключите её заново.";
inline constexpr const char* kCameraDisconnected = "Камера отключена: ";
// Over the preview of a camera that has no view finder, and for the automatic adjustments of one that
// cannot be asked for them.
inline constexpr const char* kNoLiveImage = "Эта камера не передаёт изображение для просмотра.";
inline constexpr const char* kNoAutoAdjust = "Эта камера не выполняет автонастройку по команде.";
// Over the preview while the camera adjusts itself ("Обновить фокус", "Корректировать цвет", the menu's
// adjustments), and how it ended.
inline constexpr const char* kFocusing = "Камера фокусируется…";
inline constexpr const char* kAdjustingColour = "Камера настраивает экспозицию и баланс белого…";
inline constexpr const char* kAdjustingAll = "Камера настраивает экспозицию, фокус и баланс белого…";
inline constexpr const char* kAdjustmentDone = "Готово.";
inline constexpr const char* kAdjustmentFailed = "Камера не выполнила автонастройку.";

// The menu "Вид": the magnifier at each of its magnifications, and what the picture says while magnified.
inline constexpr const char* kMagnifierTwice = "Лупа фокусировки 2×";
inline constexpr const char* kMagnifierFourTimes = "Лупа фокусировки 4×";
inline std::string MagnifierBadge(int factor) { return "Лупа " + std::to_string(factor) + "×"; }

inline constexpr const char* kBatteryLow = "У камеры садится батарейка.\n";
inline constexpr const char* kBatteryLevel = " Уровень заряда: ";

// Failures of our own boundaries: an action that raised instead of returning a result.
inline constexpr const char* kSettingNotApplied = "Не удалось изменить настройку камеры.";
inline constexpr const char* kDeviceListNotUpdated = "Не удалось обновить список камер.";
inline constexpr const char* kReportNotWritten = "Не удалось записать отчёт о камере.";
inline constexpr const char* kDefinitionsEditorFailed = "Не удалось открыть редактор определений свойств.";
inline constexpr const char* kAutoAdjustFailed = "Не удалось выполнить автонастройку камеры.";
inline constexpr const char* kInstanceCheckFailed = "Не удалось проверить, не запущена ли программа уже.";
inline constexpr const char* kUnknownReason = "Неизвестная ошибка.";
inline constexpr const char* kProgramFolderUnusable = "Папка программы недоступна: ";
inline constexpr const char* kConfigNotSaved = "Не удалось сохранить настройки программы.";
// Said once at start when the program folder cannot be written: what is not kept, and why.
inline std::string NothingWillBeSaved(const std::string& logFileName) {
  return "Не будут сохранены настройки программы (config.ini), журнал (" + logFileName + ") и профили (Profiles).";
}
inline constexpr const char* kProgramFolderReadOnly = "Папка программы недоступна для записи: ";
inline constexpr const char* kFileNotWritable = " недоступен для записи.";
inline constexpr const char* kConfigTooLarge = " больше 1 МБ: файл настроек такого размера не читается.";

}  // namespace lum::text
