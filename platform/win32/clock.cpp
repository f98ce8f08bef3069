#include "platform/clock.h"

#include <windows.h>

namespace vl::platform {

std::uint64_t TickCount64() { return ::GetTickCount64(); }

void SleepMilliseconds(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace vl::platform
