#pragma once
// The live-view aids of the menu "Вид" (the histogram and the grid each on or off, the magnifier off or at
// one of its magnifications), kept in the per-user settings; all off until the user turns one on.

#include "core/settings_store.h"

namespace lum {

// How much the magnifier enlarges the picture over its fitted size in the preview; its value is the factor.
enum class Magnification { kOff = 0, kTwice = 2, kFourTimes = 4 };

// The magnification that holding the mouse button on the picture gives while the magnifier is off.
inline constexpr Magnification kHeldMagnification = Magnification::kTwice;

struct ViewAids {
  bool histogram = false;                         // the luminance histogram in a corner of the preview
  bool grid = false;                              // the rule-of-thirds grid over the picture
  Magnification magnifier = Magnification::kOff;  // around the centre or the clicked point

  bool operator==(const ViewAids&) const = default;
};

// The aids as last kept; anything unreadable counts as off. A magnifier kept as simply on (written before
// it had magnifications) comes back at 2×.
ViewAids LoadViewAids(const SettingsStore& store);
void SaveViewAids(SettingsStore& store, const ViewAids& aids);

}  // namespace lum
