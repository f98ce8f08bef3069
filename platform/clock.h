// The milliseconds since the system started (GetTickCount64) and a plain,
// non-alertable sleep.
#pragma once

#include <cstdint>

namespace vl::platform {

std::uint64_t TickCount64();
void SleepMilliseconds(std::uint32_t milliseconds);

}  // namespace vl::platform
