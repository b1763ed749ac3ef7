// LocalTime over the C library's local-time conversions.
#include "kavrion/os/LocalTime.h"

namespace kavrion::os {

// The two conversions mirror each other around tm's bases, years from 1900 and months from 0:
// tm_year 124 and tm_mon 0 become 2024 and 1.
bool LocalTime::fromCalendarTime(std::time_t time) {
  std::tm* parts = std::localtime(&time);
  if (!parts) return false;
  year = static_cast<uint16_t>(parts->tm_year + 1900);
  month = static_cast<uint8_t>(parts->tm_mon + 1);
  dayOfWeek = static_cast<uint8_t>(parts->tm_wday);
  day = static_cast<uint8_t>(parts->tm_mday);
  hour = static_cast<uint8_t>(parts->tm_hour);
  minute = static_cast<uint8_t>(parts->tm_min);
  second = static_cast<uint8_t>(parts->tm_sec);
  return true;
}

std::time_t LocalTime::toCalendarTime() const {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // A negative value lets mktime work out daylight saving for the date; 0 would declare standard
  // time.
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

}  // namespace kavrion::os
