#pragma once
// The texts of the review view: its menu items and window, what it says in place of a picture it cannot
// show, the question before a picture goes to the trash, and why a rating or a move to the trash failed.

#include <string>

namespace lum::text {

inline constexpr const char* kOpenInViewer = "Открыть в программе просмотра";
inline constexpr const char* kReviewAfterEachShot = "Показывать каждый снимок";
inline constexpr const char* kReviewInOwnWindow = "Просмотр в отдельном окне";
inline constexpr const char* kReviewWindowTitle = "Просмотр снимка";
inline constexpr const char* kReviewKeys =
    "← → — предыдущий и следующий снимок папки, F — вписать, Z или двойной щелчок — 100 %, "
    "кнопка мыши — 100 % вокруг точки, 1–5 — оценка, 0 — без оценки, Delete — в корзину, "
    "Esc — к живому изображению";

// Said in the view instead of a picture.
inline constexpr const char* kPictureLoading = "Загрузка снимка…";
inline constexpr const char* kNotAPicture = "Этот файл — не снимок JPEG или BMP.";
inline constexpr const char* kPictureTruncated = "Снимок повреждён: файл записан не полностью.";
inline constexpr const char* kPictureNotDecoded = "Снимок повреждён: его не удалось прочитать.";
inline constexpr const char* kPictureFileTooLarge = "Файл слишком велик для просмотра.";
inline constexpr const char* kNoPicturesLeft = "В папке больше нет снимков.";
inline std::string PictureTooLarge(int width, int height) {
  return "Снимок слишком велик для просмотра: " + std::to_string(width) + " × " + std::to_string(height) +
         " точек.";
}
inline std::string PictureUnreadable(const std::string& reason) { return "Снимок не удалось открыть: " + reason; }

// The caption's picture size and rating.
inline std::string PictureSize(int width, int height) {
  return std::to_string(width) + " × " + std::to_string(height);
}
inline constexpr const char* kRatingStar = "★";

// Delete.
inline std::string TrashQuestion(const std::string& name) { return "Переместить снимок " + name + " в корзину?"; }
inline std::string NotTrashed(const std::string& path, const std::string& reason) {
  return "Снимок " + path + " не удалось переместить в корзину: " + reason + "\nФайл остался на месте.";
}
inline std::string SidecarNotTrashed(const std::string& path, const std::string& reason) {
  return "Файл оценки " + path + " не удалось переместить в корзину вместе со снимком: " + reason;
}
inline std::string NoTrashFor(const std::string& topFolder) {
  return "на его файловой системе (" + topFolder + ") нет корзины, в которую можно записать";
}
inline constexpr const char* kNoFreeTrashName = "в корзине не нашлось свободного имени";

// Ratings in the picture's XMP file.
inline std::string RatingNotSaved(const std::string& sidecar, const std::string& reason) {
  return "Оценку не удалось записать в файл " + sidecar + ": " + reason;
}
inline constexpr const char* kSidecarNotXmp = "файл не читается как XMP, он оставлен без изменений";
inline constexpr const char* kSidecarNoDescription =
    "в файле нет описания RDF, куда можно записать оценку, он оставлен без изменений";
inline constexpr const char* kSidecarTooLarge = "файл слишком велик, он оставлен без изменений";
inline constexpr const char* kSidecarNotAFile = "это не обычный файл, он оставлен без изменений";

}  // namespace lum::text
