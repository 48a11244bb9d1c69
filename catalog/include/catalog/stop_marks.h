#pragma once
// The customary marks of third stops, as lenses, cameras and film boxes print them, and the PowerShots'
// count of stops in eighths. Rounded marks, not computed ones: 2^(10/6) is 3.17 but reads f/3.2, and
// 1/(2^(13/3)) is 1/20.2 but reads 1/20. The camera library tells values by them ("f/3.2", "1/20"); a
// virtual camera writes them into its pictures as real cameras do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace catalog::stops {

// f-numbers in tenths from Av -1 (f/0.7, third -3) to Av 13 (f/90, third 39).
inline constexpr std::int64_t kFirstApertureThird = -3;
inline constexpr std::array<int, 43> kApertureTenths = {
    7,  8,   9,   10,  11,  12,  14,  16,  18,  20,  22,  25,  28,  32,  35,  40,  45,  50,  56,  63,  71, 80,
    90, 100, 110, 130, 140, 160, 180, 200, 220, 250, 290, 320, 360, 400, 450, 510, 570, 640, 720, 800, 900};
// Exposure times of 1 s and longer in tenths of a second, from Tv 0 (third 0) down to Tv -6 (60 s).
inline constexpr std::array<int, 19> kSlowSecondsTenths = {10,  13,  16,  20,  25,  32,  40,  50,  60, 80,
                                                           100, 130, 150, 200, 250, 300, 400, 500, 600};
// Then 0.8 s and 0.6 s (thirds 1 and 2), and the fractions 1/N with N in tenths from third 3 (1/2) to
// third 42 (1/16000).
inline constexpr std::array<int, 2> kSubSecondTenths = {8, 6};
inline constexpr std::int64_t kFirstFractionThird = 3;
inline constexpr std::array<int, 40> kDenominatorTenths = {
    20,    25,    30,    40,    50,    60,    80,    100,   130,   150,    200,    250,   300,  400,
    500,   600,   800,   1000,  1250,  1600,  2000,  2500,  3200,  4000,   5000,   6400,  8000, 10000,
    12500, 16000, 20000, 25000, 32000, 40000, 50000, 64000, 80000, 100000, 128000, 160000};
// ISO speeds from ISO 6 (third -12 from ISO 100) to ISO 102400 (third 30).
inline constexpr std::int64_t kFirstIsoThird = -12;
inline constexpr std::array<int, 43> kIsoSpeeds = {
    6,    8,    10,    12,    16,    20,    25,    32,    40,    50,    64,    80,    100,   125,  160,
    200,  250,  320,   400,   500,   640,   800,   1000,  1250,  1600,  2000,  2500,  3200,  4000, 5000,
    6400, 8000, 10000, 12800, 16000, 20000, 25600, 32000, 40000, 51200, 64000, 80000, 102400};

// The entry of a table of thirds that begins at third `first`; nothing outside it.
template <std::size_t N>
constexpr std::optional<int> Entry(const std::array<int, N>& table, std::int64_t first, std::int64_t third) {
  if (third < first || third - first >= static_cast<std::int64_t>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(third - first)];
}

// The thirds of a stop that a count of eighths stands for, as PowerShots count: the whole stops below it and
// 3 or 5 eighths more for one or two thirds. Nothing for any other eighth.
constexpr std::optional<std::int64_t> Thirds(std::int64_t eighths) {
  const std::int64_t whole = eighths >= 0 ? eighths / 8 : -((7 - eighths) / 8);  // rounded down
  switch (eighths - 8 * whole) {
    case 0: return 3 * whole;
    case 3: return 3 * whole + 1;
    case 5: return 3 * whole + 2;
    default: return std::nullopt;
  }
}

// The customary exposure time of a third of Tv (0 is 1 s, each third shorter): `tenths` of a second (15 s,
// 0.8 s) or, when `fraction`, one over tenths / 10 of a second (1/250 has tenths 2500).
struct TimeMark {
  int tenths = 0;
  bool fraction = false;
};
constexpr std::optional<TimeMark> TimeMarkOfThird(std::int64_t third) {
  if (const auto tenths = Entry(kSlowSecondsTenths, 0, -third)) return TimeMark{*tenths, false};
  if (const auto tenths = Entry(kSubSecondTenths, 1, third)) return TimeMark{*tenths, false};
  if (const auto tenths = Entry(kDenominatorTenths, kFirstFractionThird, third)) return TimeMark{*tenths, true};
  return std::nullopt;
}

}  // namespace catalog::stops
