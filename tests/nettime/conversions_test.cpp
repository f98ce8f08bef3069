// The pure conversions between calendar time and NTP timestamps.
#include <gtest/gtest.h>

#include "fixtures/sntp/fixed_time.h"
#include "nettime/ntp_timestamp.h"
#include "tests/nettime/system_time_support.h"

namespace vl {
namespace {

constexpr std::uint32_t kFixedSeconds = fixtures::kFixedReceiveSeconds;
constexpr std::uint32_t kFixedFraction = fixtures::kFixedReceiveFraction;

TEST(DaysSince1900, CountsGregorianDays) {
  struct Case {
    int year, month, day;
    std::int32_t days;
    const char* why;
  };
  const Case cases[] = {
      {1900, 1, 1, 0, "the NTP epoch"},
      {1900, 2, 28, 58, "1900 is not a leap year"},
      {1900, 3, 1, 59, "so 1 March follows 28 February"},
      {1999, 12, 31, 36523, "a year end"},
      {2000, 2, 29, 36583, "2000 is a leap year"},
      {2000, 3, 1, 36584, "the day after a leap day"},
      {2036, 2, 7, 49710, "the last day of era 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(DaysSince1900(c.year, c.month, c.day), c.days);
  }
}

TEST(SystemTimeToNtpTimestamp, GivesTheTransmitTimestamp) {
  struct Case {
    SYSTEMTIME utc;
    std::uint32_t seconds, fraction;
    const char* why;
  };
  const Case cases[] = {
      {Time(1900, 1, 1, 0, 0, 0, 0, kMonday), 0, 0, "the NTP epoch"},
      {Time(2000, 3, 1, 12, 0, 0, 500, kWednesday), 36584u * 86400 + 43200, 0x80000000, "half a second"},
      {Time(2024, 7, 15, 12, 34, 56, 789, kMonday), kFixedSeconds, kFixedFraction, "a present-day time"},
      {Time(2036, 2, 7, 6, 28, 15, 999, kThursday), 0xFFFFFFFF, 0xFFBE76C9, "the last millisecond of era 0"},
      {Time(2036, 2, 7, 6, 28, 16, 0, kThursday), 0, 0, "past the wrap the count starts again"},
      {Time(2040, 1, 1, 0, 0, 0, 0, kSunday), 123010304, 0, "the seconds are kept modulo 2^32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const NtpTimestamp t = SystemTimeToNtpTimestamp(c.utc);
    EXPECT_EQ(t.seconds, c.seconds);
    EXPECT_EQ(t.fraction, c.fraction);
  }
}

TEST(NtpSecondsSince1900, ReadsTheTopBitAsTheEra) {
  constexpr std::uint64_t kEra = std::uint64_t{1} << 32;
  EXPECT_EQ(NtpSecondsSince1900(0x80000000), 0x80000000u) << "1968, the first second counted from 1900";
  EXPECT_EQ(NtpSecondsSince1900(kFixedSeconds), kFixedSeconds);
  EXPECT_EQ(NtpSecondsSince1900(0xFFFFFFFF), 0xFFFFFFFFu) << "the last second before the wrap";
  EXPECT_EQ(NtpSecondsSince1900(0), kEra) << "the wrap";
  EXPECT_EQ(NtpSecondsSince1900(0x7FFFFFFF), kEra + 0x7FFFFFFF) << "2104";
}

TEST(NtpTimestampToSystemTime, FillsEveryField) {
  struct Case {
    std::uint32_t seconds, fraction;
    SYSTEMTIME utc;
    const char* why;
  };
  const Case cases[] = {
      {0x80000000, 0, Time(1968, 1, 20, 3, 14, 8, 0, kSaturday), "the first time counted from 1900"},
      {36583u * 86400 + 86399, 0x80000000, Time(2000, 2, 29, 23, 59, 59, 500, kTuesday), "a leap day"},
      {kFixedSeconds, kFixedFraction, Time(2024, 7, 15, 12, 34, 56, 789, kMonday), "a present-day time"},
      {0xFFFFFFFF, 0, Time(2036, 2, 7, 6, 28, 15, 0, kThursday), "the last second before the wrap"},
      {0, 0, Time(2036, 2, 7, 6, 28, 16, 0, kThursday), "the wrap"},
      {123010304, 0, Time(2040, 1, 1, 0, 0, 0, 0, kSunday), "a time after the wrap"},
      {0x7FFFFFFF, 0, Time(2104, 2, 26, 9, 42, 23, 0, kTuesday), "the last second read"},
      {kFixedSeconds, 4292819811u, Time(2024, 7, 15, 12, 34, 56, 999, kMonday), "just below 999.5 ms"},
      {kFixedSeconds, 4292819812u, Time(2024, 7, 15, 12, 34, 56, 999, kMonday),
       "the last half millisecond stays in its second"},
      {0xFFFFFFFF, 0xFFFFFFFF, Time(2036, 2, 7, 6, 28, 15, 999, kThursday), "and never carries into the next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SYSTEMTIME utc{};
    NtpTimestampToSystemTime(c.fraction, c.seconds, &utc);
    EXPECT_EQ(utc, c.utc);
  }
}

// Every day that the 32-bit seconds cover, from 1968-01-20 across the 2036
// wrap to 2104-02-26, against a calendar stepped one day at a time, and back
// to the transmit seconds; 06:28:15 is a time of day that the first and the
// last day both hold.
TEST(NtpTimestampToSystemTime, FollowsTheCalendarAcrossTheWrap) {
  auto daysInMonth = [](int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
  };
  int year = 1968, month = 1, day = 20, dayOfWeek = kSaturday;
  for (std::uint64_t days = 24855; days <= 74565; ++days) {
    const auto seconds = static_cast<std::uint32_t>(days * 86400 + 23295);  // modulo 2^32
    SYSTEMTIME utc{};
    NtpTimestampToSystemTime(0, seconds, &utc);
    ASSERT_EQ(utc, Time(year, month, day, 6, 28, 15, 0, dayOfWeek)) << "day " << days;
    ASSERT_EQ(SystemTimeToNtpTimestamp(utc).seconds, seconds) << "day " << days;
    dayOfWeek = (dayOfWeek + 1) % 7;
    if (++day > daysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  EXPECT_EQ(Time(year, month, day, 0, 0, 0, 0, dayOfWeek), Time(2104, 2, 27, 0, 0, 0, 0, kWednesday));
}

TEST(MillisecondFractions, RoundTripEveryMillisecond) {
  EXPECT_EQ(kMillisecondFractions[0], 0u);
  EXPECT_EQ(kMillisecondFractions[1], 0x00418937u);
  EXPECT_EQ(kMillisecondFractions[500], 0x80000000u);
  EXPECT_EQ(kMillisecondFractions[999], 0xFFBE76C9u);
  for (int ms = 0; ms < 1000; ++ms) {
    SYSTEMTIME utc{};
    NtpTimestampToSystemTime(kMillisecondFractions[ms], 0, &utc);
    ASSERT_EQ(utc.wMilliseconds, ms);
    ASSERT_EQ(SystemTimeToNtpTimestamp(utc).fraction, kMillisecondFractions[ms]);
  }
}

}  // namespace
}  // namespace vl
