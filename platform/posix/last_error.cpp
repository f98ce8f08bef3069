#include "platform/last_error.h"

namespace vl::platform {

namespace {
thread_local std::uint32_t tLastError = 0;
}

std::uint32_t GetLastErrorValue() { return tLastError; }
void SetLastErrorValue(std::uint32_t value) { tLastError = value; }

}  // namespace vl::platform
