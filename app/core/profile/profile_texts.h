#pragma once
// The texts of the profiles page and of the profile store, used exactly as they stand, in Russian, and marked
// for their translations (core/translation.h).

#include "core/translation.h"

namespace lum::text {

inline constexpr Text kCannotDeleteProfile = LUM_TEXT("Невозможно удалить профиль ");
inline constexpr Text kProfileExists = LUM_TEXT("Профиль с таким именем уже существует, перезаписать?");
inline constexpr Text kCannotSaveProfile = LUM_TEXT("Невозможно сохранить профиль.");
inline constexpr Text kBadProfileName = LUM_TEXT("Имя не задано либо содержит недопустимые символы.");
inline constexpr Text kConfirmDeleteProfile = LUM_TEXT("Вы действительно хотите удалить профиль ");
inline constexpr Text kAttention = LUM_TEXT("Внимание!");
inline constexpr Text kNoCameraNoProfile = LUM_TEXT("Не подключена камера!\nНевозможно сохранить пустые настройки!");

}  // namespace lum::text
