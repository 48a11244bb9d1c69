#pragma once
// The texts of the profiles page and of the profile store, used exactly as they stand.

namespace lum::text {

inline constexpr const char* kCannotDeleteProfile = "Невозможно удалить профиль ";
inline constexpr const char* kProfileExists = "Профиль с таким именем уже существует, перезаписать?";
inline constexpr const char* kCannotSaveProfile = "Невозможно сохранить профиль.";
inline constexpr const char* kBadProfileName = "Имя не задано либо содержит недопустимые символы.";
inline constexpr const char* kConfirmDeleteProfile = "Вы действительно хотите удалить профиль ";
inline constexpr const char* kAttention = "Внимание!";
inline constexpr const char* kNoCameraNoProfile = "Не подключена камера!\nНевозможно сохранить пустые настройки!";

}  // namespace lum::text
