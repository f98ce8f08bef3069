// The handler's validation callback: the network date, the content reader
// and the checker brought together, and the validity values put into the
// host's result container.
#pragma once

#include "host/host_api.h"

namespace vl {

// Validates one request (ValidateSignatureGuarded, declared with the other
// handler callbacks, runs it at the callback boundary). May raise what the
// host raises.
void ValidateSignature(const host::ValidationRequest& request);

}  // namespace vl
