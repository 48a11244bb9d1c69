#pragma once
// The fixed texts of saving and shooting: the save page, the progress and series windows, the folder
// chooser. Used exactly as they stand.

#include <cstdint>
#include <string>

namespace lum::text {

inline constexpr const char* kChooseSaveFolder = "Выберите папку для хранения снимков.";
inline constexpr const char* kConfirmPowerOff =
    "Вы уверены, что хотите выключить компьютер после завершения автосъемки?";
// The save page's picture names below its template: the counter's digits ("авто": no leading zeros), the
// order of the date's parts, and the name the next picture gets.
inline constexpr const char* kNamesGroup = "Имена снимков";
inline constexpr const char* kCounterDigits = "Цифр в номере:";
inline constexpr const char* kCounterDigitsAuto = "авто";
inline constexpr const char* kDateOrder = "Дата:";
inline constexpr const char* kDateDayFirst = "день_месяц_год";
inline constexpr const char* kDateYearFirst = "год_месяц_день";
inline constexpr const char* kNextFileName = "Следующий файл:";
inline constexpr const char* kPreparingCapture = "Подготовка к съемке";
inline constexpr const char* kWaitingForData = "Ожидание данных с устройства";
inline constexpr const char* kCaptureFailed = "Не удалось сделать снимок.\nПроверьте соединение с камерой";
inline constexpr const char* kSeriesTitle = "Идет автосъемка...";
inline constexpr const char* kSleepInhibitReason = "Timed series";
// Asked before a series stops on Escape in its window, and before the main window closes during one.
inline constexpr const char* kStopSeriesQuestion = "Идёт автосъёмка. Остановить её? Снятые снимки сохранены.";
inline constexpr const char* kStopSeriesAndQuitQuestion =
    "Идёт автосъёмка. Остановить её и закрыть программу? Снятые снимки сохранены.";

// The folder chooser's message for a name that is no folder.
inline std::string FolderNotAccessible(const std::string& folder) {
  return "The folder '" + folder + "' isn't accessible.";
}
// ... for a folder that does not exist yet, and for one that cannot take pictures.
inline std::string CreateFolderQuestion(const std::string& folder) { return "Папки " + folder + " нет. Создать её?"; }
inline std::string FolderNotWritable(const std::string& folder) {
  return "В папку " + folder + " нельзя записывать снимки.";
}

// Failures of saving that the user must learn about (the error box's action and reason).
inline constexpr const char* kFolderNotCreated = "Не удалось создать папку для снимка: ";
inline constexpr const char* kNoFreeName = "Не удалось подобрать свободное имя файла для снимка.";
inline constexpr const char* kTemporaryFileNotCreated = "Не удалось создать временный файл для снимка.";
inline constexpr const char* kPictureNotSaved = "Не удалось сохранить снимок в файл ";
inline constexpr const char* kPictureKeptIn = "Снимок остался во временном файле ";
// The picture could not be written into its temporary file (the file follows), and why.
inline constexpr const char* kPictureNotWritten = "Не удалось записать снимок во временный файл ";
inline constexpr const char* kNoRoomInFolder = "Нет места в папке ";
inline constexpr const char* kPictureNotConverted = "Снимок не удалось преобразовать в BMP.";

// A series stopped because a picture could not be saved: how many pictures it kept, and where.
inline std::string SeriesStoppedUnsaved(int saved, const std::string& folder) {
  return "Автосъемка остановлена: снимок не удалось сохранить.\nСохранено снимков: " + std::to_string(saved) +
         ", в папке " + folder + ".\nНесохраненный снимок остался во временном файле.";
}

// A series waiting for its camera says so beside the time it still waits; one whose camera did not come
// back in that time says how many pictures it kept, and where.
inline constexpr const char* kWaitingForCamera = "Камера отключена, ожидание";
inline std::string SeriesStoppedNoCamera(int saved, const std::string& folder, std::uint32_t waited) {
  return "Автосъемка остановлена: камера не подключилась за " + std::to_string(waited / 60) + " мин " +
         std::to_string(waited % 60) + " с.\nСохранено снимков: " + std::to_string(saved) + ", в папке " + folder + ".";
}

// After a shot: the menu items that reach the pictures, and what "Открыть последний снимок" says when the
// picture is no longer there.
inline constexpr const char* kOpenLastPicture = "Открыть последний снимок";
inline constexpr const char* kOpenPicturesFolder = "Открыть папку снимков";
inline std::string PictureGone(const std::string& path) {
  return "Снимок " + path + " не найден: его переместили или удалили.";
}
// The desktop has no application to show a picture or a folder with.
inline std::string NoViewerFor(const std::string& path) {
  return "Не удалось открыть снимок: на рабочем столе нет программы для просмотра изображений.\nСнимок: " + path;
}
inline std::string NoFileManagerFor(const std::string& folder) {
  return "Не удалось открыть папку: на рабочем столе нет файлового менеджера.\nПапка: " + folder;
}

}  // namespace lum::text
