/*
 * Converts between the texts, fields and total seconds of a series interval.
 */
#include "core/series_parameters.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace lum {

std::uint32_t NormalizeInterval(std::int32_t& hours, std::int32_t& minutes, std::int32_t& seconds) {
  // The unsigned comparison also catches negative hours, which become 99 too.
  if (static_cast<std::uint32_t>(hours) > 99) hours = 99;
  const std::uint32_t total = static_cast<std::uint32_t>(hours) * 3600u + static_cast<std::uint32_t>(minutes) * 60u +
                              static_cast<std::uint32_t>(seconds);
  // The total is spread again: 1 h 75 min 80 s is 8180 seconds, so 2 h 16 min 20 s.
  hours = static_cast<std::int32_t>(total / 3600);
  minutes = static_cast<std::int32_t>(total % 3600 / 60);
  seconds = static_cast<std::int32_t>(total % 60);
  return total;
}

std::string CountdownText(std::uint32_t seconds) {
  char text[32];
  // 3725 seconds give "01:02:05".
  std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return text;
}

// Reading stops at the first character that is no digit: "12ab" is 12, and a text without a number
// is 0.
std::int32_t ParseNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // One above the largest int32, so that a negative text can still reach the smallest.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at each digit keeps value from overflowing, however long the text.
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace lum
