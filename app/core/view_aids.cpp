/*
 * Keeps each aid as its own text value in one section of the settings store, so loading and saving
 * must use the same keys.
 */
#include "core/view_aids.h"

#include <string>

namespace lum {

namespace {

constexpr const char* kSection = "View";
constexpr const char* kHistogram = "Histogram";
constexpr const char* kGrid = "ThirdsGrid";
constexpr const char* kMagnifier = "Magnifier";

bool ReadFlag(const SettingsStore& store, const char* key) {
  const auto value = store.Read(kSection, key);
  // A missing value reads as off. WriteFlag writes "1" or "0", but "true" is accepted too; the
  // comparison is exact, so "True" is off.
  return value && (*value == "1" || *value == "true");
}

void WriteFlag(SettingsStore& store, const char* key, bool on) { store.Write(kSection, key, on ? "1" : "0"); }

}  // namespace

ViewAids LoadViewAids(const SettingsStore& store) {
  return {ReadFlag(store, kHistogram), ReadFlag(store, kGrid), ReadFlag(store, kMagnifier)};
}

void SaveViewAids(SettingsStore& store, const ViewAids& aids) {
  WriteFlag(store, kHistogram, aids.histogram);
  WriteFlag(store, kGrid, aids.grid);
  WriteFlag(store, kMagnifier, aids.magnifier);
}

}  // namespace lum
