#include "core/review_settings.h"

namespace lum {

namespace {

// The section of the live-view aids: all choices of the menu "Вид" in one place.
constexpr const char* kSection = "View";
constexpr const char* kAfterEachShot = "ReviewAfterEachShot";
constexpr const char* kOwnWindow = "ReviewInOwnWindow";

}  // namespace

ReviewChoices LoadReviewChoices(const SettingsStore& store) {
  return {ReadFlag(store, kSection, kAfterEachShot), ReadFlag(store, kSection, kOwnWindow)};
}

void SaveReviewChoices(SettingsStore& store, const ReviewChoices& choices) {
  WriteFlag(store, kSection, kAfterEachShot, choices.afterEachShot);
  WriteFlag(store, kSection, kOwnWindow, choices.ownWindow);
}

}  // namespace lum
