// Comparing and printing SYSTEMTIME values in tests.
#pragma once

#include <cstdio>
#include <ostream>

#include "platform/system_time.h"

namespace vl {

inline bool operator==(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

inline void PrintTo(const SYSTEMTIME& t, std::ostream* out) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u (day %u)", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  *out << text;
}

// A SYSTEMTIME written in reading order, the day of week last.
inline SYSTEMTIME Time(int year, int month, int day, int hour, int minute, int second, int milliseconds,
                       int dayOfWeek) {
  auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
  return {u16(year), u16(month), u16(dayOfWeek), u16(day), u16(hour), u16(minute), u16(second), u16(milliseconds)};
}

enum Day { kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

}  // namespace vl
