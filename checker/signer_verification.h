// Verifies the signer of a signature's CMS signed data: its signature value
// over the signed attributes, and its certificate against the issuing
// certificate of the settings.
#pragma once

#include <cstdint>

namespace vl {

// True when `bytes` (a DER CMS ContentInfo, possibly followed by padding)
// holds signed data whose first signer information has signed attributes
// that verify with the signer certificate the signed data carries, and that
// certificate was issued and signed by the issuing certificate. False for
// anything else, also when no issuing certificate is set. Releases every
// object it makes and leaves nothing on OpenSSL's error queue.
bool VerifySigner(const std::uint8_t* bytes, std::int32_t count);

}  // namespace vl
