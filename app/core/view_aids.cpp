/*
 * Keeps the view aids in a SettingsStore, one key per aid under a shared section; loading must
 * accept whatever text saving writes.
 */
#include "core/view_aids.h"

#include <string>

namespace lum {

namespace {

constexpr const char* kSection = "View";
constexpr const char* kHistogram = "Histogram";
constexpr const char* kGrid = "ThirdsGrid";
constexpr const char* kMagnifier = "Magnifier";

// The factor as written ("2", "4"); "1" and "true" are the magnifier of earlier versions, which was on or off.
Magnification ReadMagnification(const SettingsStore& store) {
  const auto value = store.Read(kSection, kMagnifier);
  if (!value) return Magnification::kOff;
  if (*value == "2" || *value == "1" || *value == "true") return Magnification::kTwice;
  if (*value == "4") return Magnification::kFourTimes;
  // A new Magnification value needs its own case above, or it would be saved and then load as off.
  return Magnification::kOff;
}

}  // namespace

ViewAids LoadViewAids(const SettingsStore& store) {
  // Filled by position: swapping the two bool fields in ViewAids would silently swap the aids.
  return {ReadFlag(store, kSection, kHistogram), ReadFlag(store, kSection, kGrid), ReadMagnification(store)};
}

void SaveViewAids(SettingsStore& store, const ViewAids& aids) {
  WriteFlag(store, kSection, kHistogram, aids.histogram);
  WriteFlag(store, kSection, kGrid, aids.grid);
  // kFourTimes is stored as "4"; kOff as "0", which loads through the final fallback.
  store.Write(kSection, kMagnifier, std::to_string(static_cast<int>(aids.magnifier)));
}

}  // namespace lum
