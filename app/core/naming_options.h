#pragma once
// The options of picture names beyond the save page's record in a profile: how many digits the counter
// takes, and in which order the date's parts stand. They are the user's own (the per-user settings), so the
// profile files keep their fixed layout, profiles written before load as they did, and every profile names
// pictures with the user's choice. The defaults name pictures exactly as before.

#include <cstdint>
#include <string>

namespace lum {

class SettingsStore;

// The date's parts in a file name or in one dated folder: day, month, year ("07_05_2024"), or year, month,
// day ("2024_05_07"), which sorts by date. Folders of one part each always go year, month, day.
enum class DateOrder { kDayFirst, kYearFirst };

// The most digits a counter may be padded to; 0 is the counter as it is, without leading zeros.
inline constexpr int kMaxCounterWidth = 9;

struct NamingOptions {
  int counterWidth = 0;  // 0..kMaxCounterWidth: at least this many digits, zero-padded (4: #0001)
  DateOrder dateOrder = DateOrder::kDayFirst;
  bool operator==(const NamingOptions&) const = default;
};

// The options as last kept; a value that cannot be read is its default.
NamingOptions LoadNamingOptions(const SettingsStore& store);
void SaveNamingOptions(SettingsStore& store, const NamingOptions& options);

// The counter as the names write it: decimal, padded with zeros to `width` digits (a number with more
// digits keeps them all: width 4 gives 0001, 9999, 10000).
std::string CounterText(std::int32_t number, int width);

}  // namespace lum
