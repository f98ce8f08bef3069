#include "nettime/ntp_timestamp.h"

#include <algorithm>

namespace vl {

namespace {

constexpr std::array<std::uint32_t, 1000> MakeMillisecondFractions() {
  std::array<std::uint32_t, 1000> table{};
  for (std::uint64_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<std::uint32_t>((i * (std::uint64_t{1} << 32) + 500) / 1000);
  }
  return table;
}

}  // namespace

const std::array<std::uint32_t, 1000> kMillisecondFractions = MakeMillisecondFractions();

std::int32_t DaysSince1900(int year, int month, int day) {
  // March-based: January and February count as months 13 and 14 of the
  // year before, so the leap day falls at the end of the counted year.
  const std::int32_t y = month <= 2 ? year - 1 : year;
  return (153 * month + (month > 2 ? -457 : 1379)) / 5 + ((y % 100) * 1461) / 4 + ((y / 100) * 146097) / 4 + day -
         693902;
}

NtpTimestamp SystemTimeToNtpTimestamp(const SYSTEMTIME& utc) {
  const std::int64_t days = DaysSince1900(utc.wYear, utc.wMonth, utc.wDay);
  const std::int64_t seconds = ((days * 24 + utc.wHour) * 60 + utc.wMinute) * 60 + utc.wSecond;
  const std::size_t milliseconds = std::min<std::size_t>(utc.wMilliseconds, kMillisecondFractions.size() - 1);
  return {static_cast<std::uint32_t>(seconds), kMillisecondFractions[milliseconds]};
}

std::uint64_t NtpSecondsSince1900(std::uint32_t seconds) {
  constexpr std::uint64_t kEra = std::uint64_t{1} << 32;
  return (seconds & 0x80000000u) != 0 ? seconds : kEra + seconds;
}

void NtpTimestampToSystemTime(std::uint32_t fraction, std::uint32_t seconds, SYSTEMTIME* utc) {
  const std::uint64_t since1900 = NtpSecondsSince1900(seconds);
  // At most 74565 days, so the calendar arithmetic below fits in 32 bits.
  const auto days = static_cast<std::uint32_t>(since1900 / 86400);
  const auto secondOfDay = static_cast<std::uint32_t>(since1900 % 86400);

  // Civil date from the day count, March-based Gregorian.
  const std::uint32_t b = (4 * days + 2775607) / 146097;
  const std::uint32_t c = 4 * days + 2775607 - 146097 * b;
  const std::uint32_t c4 = (c / 4) * 4;
  const std::uint32_t d = (c4 + 3) / 1461;
  const std::uint32_t e = ((c4 - 1461 * d + 7) / 4) * 5;
  const std::uint32_t f = (e - 3) / 153;
  utc->wDay = static_cast<std::uint16_t>(((e - 3) % 153 + 5) / 5);
  if (f >= 10) {
    utc->wYear = static_cast<std::uint16_t>(100 * b + d + 1);
    utc->wMonth = static_cast<std::uint16_t>(f - 9);
  } else {
    utc->wYear = static_cast<std::uint16_t>(100 * b + d);
    utc->wMonth = static_cast<std::uint16_t>(f + 3);
  }

  utc->wDayOfWeek = static_cast<std::uint16_t>((days + 2415022) % 7);  // 1900-01-01 was a Monday
  utc->wHour = static_cast<std::uint16_t>(secondOfDay / 3600);
  utc->wMinute = static_cast<std::uint16_t>((secondOfDay / 60) % 60);
  utc->wSecond = static_cast<std::uint16_t>(secondOfDay % 60);

  const auto milliseconds = static_cast<std::uint32_t>(fraction * 1000.0 / 4294967295.0 + 0.5);
  utc->wMilliseconds = static_cast<std::uint16_t>(std::min<std::uint32_t>(milliseconds, 999));
}

}  // namespace vl
