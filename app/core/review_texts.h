#pragma once
// The texts of the review view: its menu items and window, what it says in place of a picture it cannot
// show, the question before a picture goes to the trash, and why a rating or a move to the trash failed.

#include <string>

#include "core/translation.h"

namespace lum::text {

inline constexpr Text kOpenInViewer = LUM_TEXT("Открыть в программе просмотра");
inline constexpr Text kReviewAfterEachShot = LUM_TEXT("Показывать каждый снимок");
inline constexpr Text kReviewInOwnWindow = LUM_TEXT("Просмотр в отдельном окне");
inline constexpr Text kReviewWindowTitle = LUM_TEXT("Просмотр снимка");
inline constexpr Text kReviewKeys = LUM_TEXT("← → — предыдущий и следующий снимок папки, F — вписать, Z или двойной щелчок — 100 %, "
    "кнопка мыши — 100 % вокруг точки, 1–5 — оценка, 0 — без оценки, Delete — в корзину, "
    "Esc — к живому изображению");

// Said in the view instead of a picture.
inline constexpr Text kPictureLoading = LUM_TEXT("Загрузка снимка…");
inline constexpr Text kNotAPicture = LUM_TEXT("Этот файл — не снимок JPEG или BMP.");
inline constexpr Text kPictureTruncated = LUM_TEXT("Снимок повреждён: файл записан не полностью.");
inline constexpr Text kPictureNotDecoded = LUM_TEXT("Снимок повреждён: его не удалось прочитать.");
inline constexpr Text kPictureFileTooLarge = LUM_TEXT("Файл слишком велик для просмотра.");
inline constexpr Text kNoPicturesLeft = LUM_TEXT("В папке больше нет снимков.");
inline std::string PictureTooLarge(int width, int height) {
  return Tr(LUM_TEXT("Снимок слишком велик для просмотра: %1 × %2 точек."), width, height);
}
inline std::string PictureUnreadable(const std::string& reason) {
  return Tr(LUM_TEXT("Снимок не удалось открыть: %1"), reason);
}

// The caption's picture size and rating.
inline std::string PictureSize(int width, int height) {
  return std::to_string(width) + " × " + std::to_string(height);
}
inline constexpr const char* kRatingStar = "★";

// Delete.
inline std::string TrashQuestion(const std::string& name) {
  return Tr(LUM_TEXT("Переместить снимок %1 в корзину?"), name);
}
inline std::string NotTrashed(const std::string& path, const std::string& reason) {
  return Tr(LUM_TEXT("Снимок %1 не удалось переместить в корзину: %2\nФайл остался на месте."), path, reason);
}
inline std::string SidecarNotTrashed(const std::string& path, const std::string& reason) {
  return Tr(LUM_TEXT("Файл оценки %1 не удалось переместить в корзину вместе со снимком: %2"), path, reason);
}
inline std::string NoTrashFor(const std::string& topFolder) {
  return Tr(LUM_TEXT("на его файловой системе (%1) нет корзины, в которую можно записать"), topFolder);
}
inline constexpr Text kNoFreeTrashName = LUM_TEXT("в корзине не нашлось свободного имени");

// Ratings in the picture's XMP file.
inline std::string RatingNotSaved(const std::string& sidecar, const std::string& reason) {
  return Tr(LUM_TEXT("Оценку не удалось записать в файл %1: %2"), sidecar, reason);
}
inline constexpr Text kSidecarNotXmp = LUM_TEXT("файл не читается как XMP, он оставлен без изменений");
inline constexpr Text kSidecarNoDescription = LUM_TEXT("в файле нет описания RDF, куда можно записать оценку, он оставлен без изменений");
inline constexpr Text kSidecarTooLarge = LUM_TEXT("файл слишком велик, он оставлен без изменений");
inline constexpr Text kSidecarNotAFile = LUM_TEXT("это не обычный файл, он оставлен без изменений");

}  // namespace lum::text
