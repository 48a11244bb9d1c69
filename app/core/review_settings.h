#pragma once
// The review view's choices of the menu "Вид", kept in the per-user settings beside the live-view aids:
// whether each saved picture is shown in it at once, and whether it is a window of its own beside the main
// window instead of taking the live view's place. Both off until the user turns them on.

#include "core/settings_store.h"

namespace lum {

struct ReviewChoices {
  bool afterEachShot = false;  // every picture saved is shown in the review view
  bool ownWindow = false;      // the review view is a window of its own, not the main window's

  bool operator==(const ReviewChoices&) const = default;
};

ReviewChoices LoadReviewChoices(const SettingsStore& store);
void SaveReviewChoices(SettingsStore& store, const ReviewChoices& choices);

}  // namespace lum
