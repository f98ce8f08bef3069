// The Windows SYSTEMTIME record and the two time services of the network
// time client. The Windows build calls the system; the Linux stand-in reads
// the clock and applies the C library's rules for the zone named by TZ.
#pragma once

#include <cstdint>

namespace vl {

// Field for field the Windows SYSTEMTIME (the Windows build checks the
// layout): month 1-12, day of week 0 (Sunday) to 6, milliseconds 0-999.
struct SYSTEMTIME {
  std::uint16_t wYear;
  std::uint16_t wMonth;
  std::uint16_t wDayOfWeek;
  std::uint16_t wDay;
  std::uint16_t wHour;
  std::uint16_t wMinute;
  std::uint16_t wSecond;
  std::uint16_t wMilliseconds;
};

}  // namespace vl

namespace vl::platform {

// GetSystemTime: the current UTC time.
void GetSystemTimeUtc(SYSTEMTIME* utc);

// SystemTimeToTzSpecificLocalTime for the time zone currently in force, with
// its daylight-saving rules. Fails, with ERROR_INVALID_PARAMETER, for a field
// out of range (milliseconds 1000, day 31 of April, year before 1601).
bool SystemTimeToLocalTime(const SYSTEMTIME& utc, SYSTEMTIME* local);

}  // namespace vl::platform
