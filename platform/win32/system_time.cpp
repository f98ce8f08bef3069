// The Windows time services, over the system's own SYSTEMTIME.
#include "platform/system_time.h"

#include <windows.h>

#include <cstddef>

namespace vl::platform {

namespace {

static_assert(sizeof(vl::SYSTEMTIME) == sizeof(::SYSTEMTIME));
static_assert(offsetof(vl::SYSTEMTIME, wDayOfWeek) == offsetof(::SYSTEMTIME, wDayOfWeek));
static_assert(offsetof(vl::SYSTEMTIME, wMilliseconds) == offsetof(::SYSTEMTIME, wMilliseconds));

template <typename To, typename From>
To Copy(const From& t) {
  return To{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace

void GetSystemTimeUtc(vl::SYSTEMTIME* utc) {
  ::SYSTEMTIME now;
  ::GetSystemTime(&now);
  *utc = Copy<vl::SYSTEMTIME>(now);
}

bool SystemTimeToLocalTime(const vl::SYSTEMTIME& utc, vl::SYSTEMTIME* local) {
  const ::SYSTEMTIME in = Copy<::SYSTEMTIME>(utc);
  ::SYSTEMTIME out;
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &in, &out)) return false;
  *local = Copy<vl::SYSTEMTIME>(out);
  return true;
}

}  // namespace vl::platform
