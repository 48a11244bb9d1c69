/*
 * Keeps the bracketing options as short texts in one section of the settings store. Saving writes
 * them as they are; the checks on their values are made when loading, each option on its own, so
 * one bad entry leaves the others in force.
 */
#include "core/bracketing_options.h"

#include <optional>
#include <string>

#include "core/settings_store.h"

namespace lum {

namespace {

constexpr const char* kSection = "Bracketing";
constexpr const char* kOn = "On";
constexpr const char* kFrames = "Frames";
constexpr const char* kStep = "Step";

// Accepts one or two digits and nothing else, so a sign or a space gives no value and the sum
// cannot pass 99.
std::optional<int> SmallNumber(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

BracketingOptions LoadBracketingOptions(const SettingsStore& store) {
  BracketingOptions options;
  options.on = store.Read(kSection, kOn) == "1";
  // An empty optional equals neither 3 nor 5, so the dereference is reached only with a value.
  if (const auto frames = SmallNumber(store.Read(kSection, kFrames)); frames == 3 || frames == 5) {
    options.frames = *frames;
  }
  if (const auto step = SmallNumber(store.Read(kSection, kStep));
      step && *step >= kMinBracketStep && *step <= kMaxBracketStep) {
    options.stepThirds = *step;
  }
  return options;
}

void SaveBracketingOptions(SettingsStore& store, const BracketingOptions& options) {
  store.Write(kSection, kOn, options.on ? "1" : "0");
  store.Write(kSection, kFrames, std::to_string(options.frames));
  store.Write(kSection, kStep, std::to_string(options.stepThirds));
}

}  // namespace lum
