#pragma once
// The live-view aids of the menu "Вид", each on or off, kept in the per-user settings; all off until the
// user turns one on.

#include "core/settings_store.h"

namespace lum {

struct ViewAids {
  bool histogram = false;  // the luminance histogram in a corner of the preview
  bool grid = false;       // the rule-of-thirds grid over the picture
  bool magnifier = false;  // the picture at 100 % around the centre or the clicked point

  bool operator==(const ViewAids&) const = default;
};

// The aids as last kept; anything unreadable counts as off.
ViewAids LoadViewAids(const SettingsStore& store);
void SaveViewAids(SettingsStore& store, const ViewAids& aids);

}  // namespace lum
