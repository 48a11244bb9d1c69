#pragma once
// The texts of exposure bracketing: the save page's controls and why a bracket cannot be taken.

#include <string>

namespace lum::text {

inline constexpr const char* kBracketingGroup = "Брекетинг экспозиции";
inline constexpr const char* kBracketingOn = "каждый кадр серии";
inline constexpr const char* kBracketingFrames = "снимков:";
inline constexpr const char* kBracketingStep = "шаг:";
inline constexpr const char* kCannotBracket = "Брекетинг экспозиции невозможен";
inline constexpr const char* kNoCompensation = "Камера не сообщает экспокоррекцию.";
inline constexpr const char* kCompensationFixed = "В этом режиме камера не меняет экспокоррекцию.";
inline constexpr const char* kCompensationNotRestored =
    "Не удалось вернуть экспокоррекцию камеры к прежнему значению ";

inline std::string CompensationNotOffered(const std::string& wanted, const std::string& base) {
  return "Камера не предлагает экспокоррекцию " + wanted + ": брекетинг не помещается вокруг " + base + ".";
}
inline std::string CompensationNotThirds(const std::string& base) {
  return "Экспокоррекция камеры " + base + " не кратна 1/3 EV.";
}
inline std::string CompensationRefused(const std::string& wanted) {
  return "Камера не приняла экспокоррекцию " + wanted + ".";
}

}  // namespace lum::text
