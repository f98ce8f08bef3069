// libFuzzer target: the SNTP reply check and the conversion of an accepted
// reply, as the query runs them on a received datagram. The first 8 bytes of
// an input are the request's transmit timestamp, the rest the datagram.
// After each input the decision is checked against the rules written out
// here once more, and an accepted time against the calendar.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "nettime/ntp_timestamp.h"
#include "nettime/sntp_packet.h"

namespace {

std::uint32_t Get32(const std::uint8_t* in) {
  return std::uint32_t{in[0]} << 24 | std::uint32_t{in[1]} << 16 | std::uint32_t{in[2]} << 8 | in[3];
}

bool AllZero(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// RFC 4330 section 5 for a unicast client, with the originate check.
bool ShouldAccept(const std::uint8_t* reply, std::size_t length, const vl::SntpRequest& request) {
  if (length < 48) return false;
  const int leap = reply[0] >> 6, version = (reply[0] >> 3) & 7, mode = reply[0] & 7;
  if (leap == 3 || mode != 4 || (version != 3 && version != 4)) return false;
  if (reply[1] == 0 || reply[1] > 15) return false;
  if (AllZero(reply + 32, 8) || AllZero(reply + 40, 8)) return false;
  return std::memcmp(reply + 24, request.data() + 40, 8) == 0;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsCalendarTime(const vl::SYSTEMTIME& t) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
  const int days = t.wMonth == 2 && IsLeapYear(t.wYear) ? 29 : kDays[t.wMonth - 1];
  return t.wDay <= days && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000 &&
         t.wDayOfWeek < 7;
}

// The time an accepted reply gives: within the 136 years that the seconds
// cover, on the calendar, and the same seconds again when turned back.
bool ConvertsConsistently(std::uint32_t seconds, std::uint32_t fraction) {
  vl::SYSTEMTIME utc{};
  vl::NtpTimestampToSystemTime(fraction, seconds, &utc);
  if (!IsCalendarTime(utc) || utc.wYear < 1968 || utc.wYear > 2104) return false;
  const std::int64_t days = vl::DaysSince1900(utc.wYear, utc.wMonth, utc.wDay);
  const std::int64_t since1900 = ((days * 24 + utc.wHour) * 60 + utc.wMinute) * 60 + utc.wSecond;
  if (static_cast<std::uint64_t>(since1900) != vl::NtpSecondsSince1900(seconds)) return false;
  if (utc.wDayOfWeek != (days + 1) % 7) return false;  // 1900-01-01 was a Monday
  return vl::SystemTimeToNtpTimestamp(utc).seconds == seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const vl::SntpRequest request =
      vl::BuildSntpRequest({Get32(data), Get32(data + 4)});
  const std::uint8_t* datagram = data + 8;
  const std::size_t length = size - 8;
  // The query receives into a zeroed buffer of this size; a longer datagram
  // fails the receive and is never checked.
  if (length > vl::kSntpReplyBufferSize) return 0;
  std::uint8_t buffer[vl::kSntpReplyBufferSize] = {};
  if (length > 0) std::memcpy(buffer, datagram, length);

  const bool accepted = vl::IsAcceptableSntpReply(buffer, length, request);
  if (accepted != ShouldAccept(buffer, length, request)) std::abort();
  if (!accepted) return 0;
  const vl::NtpTimestamp taken = vl::ReadReceiveTimestamp(buffer);
  if (taken.seconds != Get32(buffer + 32) || taken.fraction != Get32(buffer + 36)) std::abort();
  if (!ConvertsConsistently(taken.seconds, taken.fraction)) std::abort();
  return 0;
}
