#pragma once
// The two time stamps of a profile as calendar times: the local time of the stored time as eight
// unsigned 16-bit values in the order day of month, day of week (0 Sunday), hour, milliseconds (always 0),
// minute, month (1-12), second, year.

#include <ctime>
#include <string>

namespace lum {

class ArchiveReader;
class ArchiveWriter;

void WriteCalendarTime(ArchiveWriter& out, std::time_t time);
// The values read back as local time, the daylight saving rule decided by the system; a year before 1900,
// or values that make no time, give time 0.
std::time_t ReadCalendarTime(ArchiveReader& in);

// The time in local time as "%d.%m.%Y %H:%M"; empty when it cannot be formatted.
std::string FormatProfileTime(std::time_t time);

}  // namespace lum
