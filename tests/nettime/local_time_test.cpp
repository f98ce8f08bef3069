// The Linux stand-in's conversion to local time, for the zone TZ names.
#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/last_error.h"
#include "platform/system_time.h"
#include "tests/nettime/system_time_support.h"
#include "tests/nettime/time_zone.h"

namespace vl {
namespace {

TEST(SystemTimeToLocalTime, AppliesTheZoneInForce) {
  struct Case {
    const char* zone;
    SYSTEMTIME utc, local;
    const char* why;
  };
  const Case cases[] = {
      {"UTC", Time(2024, 7, 15, 12, 34, 56, 789, kMonday), Time(2024, 7, 15, 12, 34, 56, 789, kMonday), "no offset"},
      {"Asia/Seoul", Time(2024, 7, 15, 20, 0, 0, 250, kMonday), Time(2024, 7, 16, 5, 0, 0, 250, kTuesday),
       "UTC+9 moves the date and the day of week"},
      {"Asia/Seoul", Time(2023, 12, 31, 15, 0, 0, 0, kSunday), Time(2024, 1, 1, 0, 0, 0, 0, kMonday),
       "into the next year"},
      {"America/New_York", Time(2024, 7, 15, 12, 0, 0, 0, kMonday), Time(2024, 7, 15, 8, 0, 0, 0, kMonday),
       "daylight-saving time, UTC-4"},
      {"America/New_York", Time(2024, 1, 15, 3, 30, 0, 0, kMonday), Time(2024, 1, 14, 22, 30, 0, 0, kSunday),
       "standard time, UTC-5, the day before"},
      {"UTC", Time(1900, 1, 1, 0, 0, 0, 0, kMonday), Time(1900, 1, 1, 0, 0, 0, 0, kMonday),
       "the NTP epoch, out of a 32-bit time_t's reach"},
      {"UTC", Time(2036, 2, 7, 6, 28, 15, 999, kThursday), Time(2036, 2, 7, 6, 28, 15, 999, kThursday),
       "the end of era 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + ": " + c.why);
    ScopedTimeZone zone(c.zone);
    SYSTEMTIME local{};
    ASSERT_TRUE(platform::SystemTimeToLocalTime(c.utc, &local));
    EXPECT_EQ(local, c.local);
  }
}

TEST(SystemTimeToLocalTime, RefusesFieldsOutOfRangeAsWindowsDoes) {
  struct Case {
    SYSTEMTIME utc;
    const char* why;
  };
  const Case cases[] = {
      {Time(2024, 7, 15, 12, 34, 56, 1000, kMonday), "1000 milliseconds"},
      {Time(2023, 2, 29, 0, 0, 0, 0, kWednesday), "29 February of a common year"},
      {Time(2024, 13, 1, 0, 0, 0, 0, kMonday), "month 13"},
      {Time(2024, 7, 15, 24, 0, 0, 0, kMonday), "hour 24"},
      {Time(1600, 12, 31, 0, 0, 0, 0, kSunday), "before 1601"},
  };
  ScopedTimeZone zone("UTC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform::SetLastErrorValue(0);
    SYSTEMTIME local = Time(1999, 1, 1, 0, 0, 0, 0, kFriday);
    EXPECT_FALSE(platform::SystemTimeToLocalTime(c.utc, &local));
    EXPECT_EQ(platform::GetLastErrorValue(), platform::kErrorInvalidParameter);
    EXPECT_EQ(local, Time(1999, 1, 1, 0, 0, 0, 0, kFriday)) << "the output is left alone";
  }
}

}  // namespace
}  // namespace vl
