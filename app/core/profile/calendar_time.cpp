/*
 * Converts profile time stamps between time_t and eight local-time fields, and formats them for
 * display. Since the fields carry no time zone, a stamp read under another zone gives a different
 * time_t.
 */
#include "core/profile/calendar_time.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/profile/binary_archive.h"

namespace lum {

namespace {

// Without the clamp a negative value would wrap, -1 becoming 65535.
std::uint16_t Field(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

}  // namespace

void WriteCalendarTime(ArchiveWriter& out, std::time_t time) {
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) local = std::tm{};
  out.U16(Field(local.tm_mday));
  out.U16(Field(local.tm_wday));
  out.U16(Field(local.tm_hour));
  out.U16(0);  // milliseconds
  out.U16(Field(local.tm_min));
  out.U16(Field(local.tm_mon + 1));
  out.U16(Field(local.tm_sec));
  out.U16(Field(local.tm_year + 1900));
}

std::time_t ReadCalendarTime(ArchiveReader& in) {
  std::array<std::uint16_t, 8> fields{};
  // Takes all eight values before judging them, so the reader stands after the stamp even when it
  // is rejected.
  for (std::uint16_t& field : fields) field = in.U16();
  const auto [day, dayOfWeek, hour, milliseconds, minute, month, second, year] = fields;
  (void)dayOfWeek;
  (void)milliseconds;
  if (year < 1900) return 0;
  std::tm local{};
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_mon = month - 1;
  local.tm_sec = second;
  local.tm_year = year - 1900;
  local.tm_isdst = -1;
  // mktime normalizes out-of-range fields, so 31 April becomes 1 May.
  const std::time_t time = std::mktime(&local);
  return time == static_cast<std::time_t>(-1) ? 0 : time;
}

std::string FormatProfileTime(std::time_t time) {
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
  return std::string(text, length);
}

}  // namespace lum
