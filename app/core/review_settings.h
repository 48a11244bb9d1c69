#pragma once
// The review view's choices of the menu "Вид", kept in the per-user settings beside the live-view aids:
// whether each saved picture is shown in it at once, and whether it is a window of its own beside the main
// window instead of taking the live view's place. Both off until the user turns them on. And where the user
// last left that window.

#include <optional>

#include "core/settings_store.h"

namespace lum {

struct ReviewChoices {
  bool afterEachShot = false;  // every picture saved is shown in the review view
  bool ownWindow = false;      // the review view is a window of its own, not the main window's

  bool operator==(const ReviewChoices&) const = default;
};

ReviewChoices LoadReviewChoices(const SettingsStore& store);
void SaveReviewChoices(SettingsStore& store, const ReviewChoices& choices);

// The review window's place on the desktop: its top left corner and size, in pixels.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The place as last kept; nothing when none was, or what is kept is no place a window can take (not four
// numbers, a size below 200 or beyond 16384 pixels, a corner beyond ±32768).
std::optional<WindowPlace> LoadReviewWindowPlace(const SettingsStore& store);
void SaveReviewWindowPlace(SettingsStore& store, const WindowPlace& place);

}  // namespace lum
