#include "checker/checker_state.h"

#include <cstring>

namespace vl {

std::int32_t gSignatureState = kSignatureUnknown;
std::uint8_t gDocumentDigest[kDocumentDigestSize] = {};
std::uint16_t gDigestReady = 0;
char gSigReason[kCheckerTextWidth] = {};
char gSigLocation[kCheckerTextWidth] = {};
char gSigContactInfo[kCheckerTextWidth] = {};
char gSigDate[kCheckerTextWidth] = {};
char gExpiryEnd[kExpiryEndWidth] = {};
std::int8_t gExpiryNumber = 0;

void ResetCheckerStateForTesting() {
  gSignatureState = kSignatureUnknown;
  std::memset(gDocumentDigest, 0, sizeof gDocumentDigest);
  gDigestReady = 0;
  std::memset(gSigReason, 0, sizeof gSigReason);
  std::memset(gSigLocation, 0, sizeof gSigLocation);
  std::memset(gSigContactInfo, 0, sizeof gSigContactInfo);
  std::memset(gSigDate, 0, sizeof gSigDate);
  std::memset(gExpiryEnd, 0, sizeof gExpiryEnd);
  gExpiryNumber = 0;
}

}  // namespace vl
