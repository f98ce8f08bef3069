// Windows error codes that the platform calls leave as the thread's last
// error (platform/last_error.h), the same on both builds.
#pragma once

#include <cstdint>

namespace vl::platform {

inline constexpr std::uint32_t kErrorInvalidData = 13;        // ERROR_INVALID_DATA
inline constexpr std::uint32_t kErrorInvalidParameter = 87;   // ERROR_INVALID_PARAMETER
inline constexpr std::uint32_t kWsaMessageTooLong = 10040;    // WSAEMSGSIZE
inline constexpr std::uint32_t kWsaConnectionReset = 10054;   // WSAECONNRESET
inline constexpr std::uint32_t kWsaTimedOut = 10060;          // WSAETIMEDOUT
inline constexpr std::uint32_t kWsaHostNotFound = 11001;      // WSAHOST_NOT_FOUND
inline constexpr std::uint32_t kWsaTryAgain = 11002;          // WSATRY_AGAIN
inline constexpr std::uint32_t kWsaNoRecovery = 11003;        // WSANO_RECOVERY
inline constexpr std::uint32_t kWsaNoData = 11004;            // WSANO_DATA

}  // namespace vl::platform
