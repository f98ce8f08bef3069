// The reading of a signature dictionary's texts and expiry record into the
// checker's state.
#pragma once

#include "host/host_api.h"

namespace vl {

// Reads "Reason", "Location", "ContactInfo" and "M" into gSigReason,
// gSigLocation, gSigContactInfo and gSigDate (removing a leading "D:" from
// gSigDate), then decodes "Edt" into gExpiryEnd and gExpiryNumber. An entry
// that is missing or unusable leaves its value as the previous dictionary
// left it.
void ReadSignatureDictionary(host::CosObj dictionary);

}  // namespace vl
