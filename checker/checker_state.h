// What the signature checker keeps for the rest of the process: the verdict
// of the last signature judged, the document digest and whether one is held,
// the texts of the last signature dictionary read and its expiry values.
// Nothing resets them; the validation entry, the validity texts and the
// properties dialog read them as they stand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

// The verdict of the last judged signature.
enum SignatureState : std::int32_t {
  kSignatureUnknown = 0,
  kSignatureValid = 1,
  kSignatureInvalid = 2,
  kSignatureExpired = 3,
};

extern std::int32_t gSignatureState;

constexpr std::size_t kDocumentDigestSize = 32;
// The SHA-256 over the signed byte ranges, computed by the checker or handed
// over by the host; gDigestReady is non-zero once one is held.
extern std::uint8_t gDocumentDigest[kDocumentDigestSize];
extern std::uint16_t gDigestReady;

// The texts of the signature dictionary, zero-terminated ANSI texts.
constexpr std::size_t kCheckerTextWidth = 40;
extern char gSigReason[kCheckerTextWidth];
extern char gSigLocation[kCheckerTextWidth];
extern char gSigContactInfo[kCheckerTextWidth];
extern char gSigDate[kCheckerTextWidth];  // "M" without its "D:"

// The decoded expiry record: the end date (at most 8 characters) and the
// number; a number below 1 exempts the signature from the end date.
constexpr std::size_t kExpiryEndWidth = 9;
extern char gExpiryEnd[kExpiryEndWidth];
extern std::int8_t gExpiryNumber;

// Puts every value above back to its value at load.
void ResetCheckerStateForTesting();

}  // namespace vl
