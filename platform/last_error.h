// The calling thread's last-error value, as Windows keeps it
// (GetLastError / SetLastError); the Linux stand-in keeps its own.
#pragma once

#include <cstdint>

namespace vl::platform {

std::uint32_t GetLastErrorValue();
void SetLastErrorValue(std::uint32_t value);

}  // namespace vl::platform
