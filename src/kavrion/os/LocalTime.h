#pragma once
// A calendar time broken into local date and time fields, and back.
#include <cstdint>
#include <ctime>

namespace kavrion::os {

struct LocalTime {
  uint16_t year = 0;
  uint8_t month = 1;      // 1 to 12
  uint8_t dayOfWeek = 0;  // 0 Sunday to 6
  uint8_t day = 1;        // 1 to 31
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;

  // False when the local-time conversion fails (the fields stay unchanged).
  bool fromCalendarTime(std::time_t time);
  // The inverse conversion; the day of the week is ignored. -1 on failure.
  std::time_t toCalendarTime() const;
};

}  // namespace kavrion::os
