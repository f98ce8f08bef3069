#include "platform/clock.h"

#include <time.h>

#include <cerrno>

#include "platform/posix/stand_in_state.h"

namespace vl::platform {

std::uint64_t TickCount64() {
  if (const auto ticks = standin::CurrentTicks()) return *ticks;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

void SleepMilliseconds(std::uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace vl::platform
