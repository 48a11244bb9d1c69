#pragma once
// Whether a series brackets its frames, with how many pictures and which step (core/bracketing.h). The
// option is the user's own (the per-user settings) like the naming options, so profile files keep their
// layout; by default no series brackets.

namespace lum {

class SettingsStore;

inline constexpr int kMinBracketStep = 1;  // in thirds of a stop: ⅓ EV
inline constexpr int kMaxBracketStep = 6;  // 2 EV

struct BracketingOptions {
  bool on = false;
  int frames = 3;      // 3 or 5
  int stepThirds = 3;  // kMinBracketStep..kMaxBracketStep
  bool operator==(const BracketingOptions&) const = default;
};

// The options as last kept; a value that cannot be read is its default.
BracketingOptions LoadBracketingOptions(const SettingsStore& store);
void SaveBracketingOptions(SettingsStore& store, const BracketingOptions& options);

}  // namespace lum
