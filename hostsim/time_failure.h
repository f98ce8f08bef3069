// What a failed network time query's error code means, in words: the time
// client leaves the code as the thread's last error (see
// nettime/network_time.h), and vlhost time and vlhost validate show it.
#pragma once

#include <cstdint>

namespace vl::hostsim {

const char* TimeFailureText(std::uint32_t code);

}  // namespace vl::hostsim
