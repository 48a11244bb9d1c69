#pragma once
// The fixed texts of saving and shooting: the save page, the progress and series windows, the folder
// chooser. Used exactly as they stand, in Russian, and marked for their translations (core/translation.h).

#include <cstdint>
#include <string>

#include "core/translation.h"

namespace lum::text {

inline constexpr Text kChooseSaveFolder = LUM_TEXT("Выберите папку для хранения снимков.");
inline constexpr Text kConfirmPowerOff =
    LUM_TEXT("Вы уверены, что хотите выключить компьютер после завершения автосъемки?");
// The save page's picture names below its template: the counter's digits ("авто": no leading zeros), the
// order of the date's parts, and the name the next picture gets.
inline constexpr Text kNamesGroup = LUM_TEXT("Имена снимков");
inline constexpr Text kCounterDigits = LUM_TEXT("Цифр в номере:");
inline constexpr Text kCounterDigitsAuto = LUM_TEXT("авто");
inline constexpr Text kDateOrder = LUM_TEXT("Дата:");
inline constexpr Text kDateDayFirst = LUM_TEXT("день_месяц_год");
inline constexpr Text kDateYearFirst = LUM_TEXT("год_месяц_день");
inline constexpr Text kNextFileName = LUM_TEXT("Следующий файл:");
inline constexpr Text kPreparingCapture = LUM_TEXT("Подготовка к съемке");
inline constexpr Text kWaitingForData = LUM_TEXT("Ожидание данных с устройства");
inline constexpr Text kCaptureFailed = LUM_TEXT("Не удалось сделать снимок.\nПроверьте соединение с камерой");
inline constexpr Text kSeriesTitle = LUM_TEXT("Идет автосъемка...");
inline constexpr const char* kSleepInhibitReason = "Timed series";
// Asked before a series stops on Escape in its window, and before the main window closes during one.
inline constexpr Text kStopSeriesQuestion = LUM_TEXT("Идет автосъемка. Остановить её? Снятые снимки сохранены.");
inline constexpr Text kStopSeriesAndQuitQuestion =
    LUM_TEXT("Идет автосъемка. Остановить её и закрыть программу? Снятые снимки сохранены.");

// The folder chooser's message for a name that is no folder.
inline std::string FolderNotAccessible(const std::string& folder) {
  return "The folder '" + folder + "' isn't accessible.";
}
// ... for a folder that does not exist yet, and for one that cannot take pictures.
inline std::string CreateFolderQuestion(const std::string& folder) {
  return Tr(LUM_TEXT("Папки %1 нет. Создать её?"), folder);
}
inline std::string FolderNotWritable(const std::string& folder) {
  return Tr(LUM_TEXT("В папку %1 нельзя записывать снимки."), folder);
}

// Failures of saving that the user must learn about (the error box's action and reason).
inline constexpr Text kFolderNotCreated = LUM_TEXT("Не удалось создать папку для снимка: ");
inline constexpr Text kNoFreeName = LUM_TEXT("Не удалось подобрать свободное имя файла для снимка.");
inline constexpr Text kTemporaryFileNotCreated = LUM_TEXT("Не удалось создать временный файл для снимка.");
inline constexpr Text kPictureNotSaved = LUM_TEXT("Не удалось сохранить снимок в файл ");
inline constexpr Text kPictureKeptIn = LUM_TEXT("Снимок остался во временном файле ");
// The picture could not be written into its temporary file (the file follows), and why.
inline constexpr Text kPictureNotWritten = LUM_TEXT("Не удалось записать снимок во временный файл ");
inline constexpr Text kNoRoomInFolder = LUM_TEXT("Нет места в папке ");
inline constexpr Text kPictureNotConverted = LUM_TEXT("Снимок не удалось преобразовать в BMP.");

// A series stopped because a picture could not be saved: how many pictures it kept, and where.
inline std::string SeriesStoppedUnsaved(int saved, const std::string& folder) {
  return Tr(LUM_TEXT("Автосъемка остановлена: снимок не удалось сохранить.\nСохранено снимков: %1, в папке %2.\n"
                     "Несохраненный снимок остался во временном файле."),
            saved, folder);
}

// A series waiting for its camera says so beside the time it still waits; one whose camera did not come
// back in that time says how many pictures it kept, and where.
inline constexpr Text kWaitingForCamera = LUM_TEXT("Камера отключена, ожидание");
inline std::string SeriesStoppedNoCamera(int saved, const std::string& folder, std::uint32_t waited) {
  return Tr(LUM_TEXT("Автосъемка остановлена: камера не подключилась за %1 мин %2 с.\nСохранено снимков: %3, в папке "
                     "%4."),
            waited / 60, waited % 60, saved, folder);
}

// After a shot: the menu items that reach the pictures, and what "Открыть последний снимок" says when the
// picture is no longer there.
inline constexpr Text kOpenLastPicture = LUM_TEXT("Открыть последний снимок");
inline constexpr Text kOpenPicturesFolder = LUM_TEXT("Открыть папку снимков");
inline std::string PictureGone(const std::string& path) {
  return Tr(LUM_TEXT("Снимок %1 не найден: его переместили или удалили."), path);
}
// The desktop has no application to show a picture or a folder with.
inline std::string NoViewerFor(const std::string& path) {
  return Tr(
      LUM_TEXT("Не удалось открыть снимок: на рабочем столе нет программы для просмотра изображений.\nСнимок: %1"),
      path);
}
inline std::string NoFileManagerFor(const std::string& folder) {
  return Tr(LUM_TEXT("Не удалось открыть папку: на рабочем столе нет файлового менеджера.\nПапка: %1"), folder);
}

}  // namespace lum::text
