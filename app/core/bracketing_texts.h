/*
 * Gives the wording, in Russian, that the translations start from. The constants are passed
 * through Tr by the code that shows them, while the functions call Tr themselves and return
 * finished text with their arguments filled in.
 */
#pragma once
// The texts of exposure bracketing: the save page's controls and why a bracket cannot be taken. Marked for
// their translations (core/translation.h).

#include <string>

#include "core/translation.h"

namespace lum::text {

inline constexpr Text kBracketingGroup = LUM_TEXT("Брекетинг экспозиции");
inline constexpr Text kBracketingOn = LUM_TEXT("каждый кадр серии");
inline constexpr Text kBracketingFrames = LUM_TEXT("снимков:");
inline constexpr Text kBracketingStep = LUM_TEXT("шаг:");
inline constexpr Text kCannotBracket = LUM_TEXT("Брекетинг экспозиции невозможен");
inline constexpr Text kNoCompensation = LUM_TEXT("Камера не сообщает экспокоррекцию.");
inline constexpr Text kCompensationFixed = LUM_TEXT("В этом режиме камера не меняет экспокоррекцию.");
inline constexpr Text kCompensationNotRestored =
    LUM_TEXT("Не удалось вернуть экспокоррекцию камеры к прежнему значению ");

// PlanBracket passes both values through StepText: from a base of +2 EV with a step of 3 thirds, a
// missing upper value reads "+3 EV" around "+2 EV".
inline std::string CompensationNotOffered(const std::string& wanted, const std::string& base) {
  return Tr(LUM_TEXT("Камера не предлагает экспокоррекцию %1: брекетинг не помещается вокруг %2."), wanted, base);
}
// Receives the camera's raw number, such as 500, because a value that is no whole number of thirds
// has no StepText.
inline std::string CompensationNotThirds(const std::string& base) {
  return Tr(LUM_TEXT("Экспокоррекция камеры %1 не кратна 1/3 EV."), base);
}
inline std::string CompensationRefused(const std::string& wanted) {
  return Tr(LUM_TEXT("Камера не приняла экспокоррекцию %1."), wanted);
}

}  // namespace lum::text
