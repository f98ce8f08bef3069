// NTP timestamps and their conversions to and from calendar time, in plain
// integer arithmetic. An NTP timestamp is the seconds since 1900-01-01
// 00:00:00 UTC, modulo 2^32, and a fraction of a second in units of 2^-32 s.
// The seconds wrap on 2036-02-07 06:28:16 UTC; a reply's seconds are read as
// RFC 4330 (section 3) says, so that they cover 1968-01-20 03:14:08 to
// 2104-02-26 09:42:23 UTC.
#pragma once

#include <array>
#include <cstdint>

#include "platform/system_time.h"

namespace vl {

struct NtpTimestamp {
  std::uint32_t seconds;
  std::uint32_t fraction;
};

// The NTP fraction of i milliseconds: i * 2^32 / 1000, rounded to nearest.
extern const std::array<std::uint32_t, 1000> kMillisecondFractions;

// Days from 1900-01-01 to a Gregorian date (month 1-12); 0 for 1900-01-01.
std::int32_t DaysSince1900(int year, int month, int day);

// The transmit timestamp of a request made at `utc`: the seconds modulo 2^32
// (so a time past the 2036 wrap counts from 0 again) and the fraction of its
// milliseconds.
NtpTimestamp SystemTimeToNtpTimestamp(const SYSTEMTIME& utc);

// The seconds since 1900 of a timestamp's 32-bit seconds: with the top bit
// set they count from 1900 (1968 to 2036), with it clear from the wrap in
// 2036 (2036 to 2104).
std::uint64_t NtpSecondsSince1900(std::uint32_t seconds);

// Fills all eight fields of `utc`, day of week included, from an NTP
// timestamp, its seconds read by NtpSecondsSince1900. The milliseconds are
// the fraction rounded to nearest; the last half millisecond of a second,
// which would round up to 1000, gives 999 and leaves the second as it is.
void NtpTimestampToSystemTime(std::uint32_t fraction, std::uint32_t seconds, SYSTEMTIME* utc);

}  // namespace vl
