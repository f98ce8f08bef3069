// The signature handler record and its registration with the host.
#pragma once

#include <cstdint>

#include "host/host_api.h"

namespace vl {

extern host::SignatureHandlerRecord gHandlerRecord;
extern host::Atom gHandlerNameAtom;
extern std::uint8_t gHandlerRecordFilled;
extern std::uint8_t gHandlerRegistered;

// False when a signature table is missing, the handler is already
// registered, or the host refuses the record.
bool RegisterSignatureHandler();
void UnregisterSignatureHandler();

}  // namespace vl
