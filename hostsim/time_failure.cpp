#include "hostsim/time_failure.h"

#include "platform/error_codes.h"

namespace vl::hostsim {

const char* TimeFailureText(std::uint32_t code) {
  switch (code) {
    case platform::kWsaTimedOut: return "no reply within 5 seconds";
    case platform::kErrorInvalidData: return "the reply is not a synchronized server's answer to the request";
    case platform::kWsaConnectionReset: return "the server's port is unreachable";
    case platform::kWsaMessageTooLong: return "the reply is longer than an SNTP reply";
    case platform::kWsaHostNotFound: return "a name that does not resolve";
    case platform::kWsaTryAgain: return "a name server failure that may pass";
    case platform::kWsaNoRecovery: return "a name server failure";
    case platform::kWsaNoData: return "a name without an address";
    default: return "the socket call failed";
  }
}

}  // namespace vl::hostsim
