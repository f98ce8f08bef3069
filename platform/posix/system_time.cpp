// The Linux stand-in for the Windows time services: the real-time clock and
// the C library's rules for the zone named by TZ.

// 64-bit time_t on the 32-bit build: NTP era 0 reaches back to 1900, which a
// 32-bit time_t cannot hold. Only this file sees time_t.
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64

#include "platform/system_time.h"

#include <time.h>

#include "platform/error_codes.h"
#include "platform/last_error.h"

static_assert(sizeof(time_t) == 8, "the local-time conversion needs a 64-bit time_t");

namespace vl::platform {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The range Windows accepts; the day of week is not looked at.
bool IsValidSystemTime(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
         t.wMilliseconds < 1000;
}

void FillFromTm(const tm& fields, std::uint16_t milliseconds, SYSTEMTIME* out) {
  out->wYear = static_cast<std::uint16_t>(fields.tm_year + 1900);
  out->wMonth = static_cast<std::uint16_t>(fields.tm_mon + 1);
  out->wDayOfWeek = static_cast<std::uint16_t>(fields.tm_wday);
  out->wDay = static_cast<std::uint16_t>(fields.tm_mday);
  out->wHour = static_cast<std::uint16_t>(fields.tm_hour);
  out->wMinute = static_cast<std::uint16_t>(fields.tm_min);
  out->wSecond = static_cast<std::uint16_t>(fields.tm_sec);
  out->wMilliseconds = milliseconds;
}

}  // namespace

void GetSystemTimeUtc(SYSTEMTIME* utc) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm fields{};
  gmtime_r(&now.tv_sec, &fields);
  FillFromTm(fields, static_cast<std::uint16_t>(now.tv_nsec / 1000000), utc);
}

bool SystemTimeToLocalTime(const SYSTEMTIME& utc, SYSTEMTIME* local) {
  if (!IsValidSystemTime(utc)) {
    SetLastErrorValue(kErrorInvalidParameter);
    return false;
  }
  tm fields{};
  fields.tm_year = utc.wYear - 1900;
  fields.tm_mon = utc.wMonth - 1;
  fields.tm_mday = utc.wDay;
  fields.tm_hour = utc.wHour;
  fields.tm_min = utc.wMinute;
  fields.tm_sec = utc.wSecond;
  const time_t instant = timegm(&fields);
  // localtime_r need not read TZ again; the zone in force is the one TZ
  // names now.
  tzset();
  tm localFields{};
  if (localtime_r(&instant, &localFields) == nullptr) {
    SetLastErrorValue(kErrorInvalidParameter);
    return false;
  }
  FillFromTm(localFields, utc.wMilliseconds, local);
  return true;
}

}  // namespace vl::platform
