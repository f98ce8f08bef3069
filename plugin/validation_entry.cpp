#include "plugin/validation_entry.h"

#include <cstring>

#include "checker/checker_state.h"
#include "checker/signature_check.h"
#include "host/host_binding.h"
#include "nettime/network_time.h"
#include "plugin/callback_boundary.h"
#include "plugin/digest_value_record.h"
#include "plugin/handler_callbacks.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"

namespace vl {

namespace {

// The validity values of one state, in the order they are put.
struct ValidityValues {
  std::int32_t digest;
  std::int32_t trustFlags;
  std::int32_t id;
  std::int32_t expired;
};

constexpr std::int32_t kAllTrustFlags = 0xffff;

ValidityValues ValuesOf(std::int32_t state) {
  switch (state) {
    case kSignatureValid:
      return {7, kAllTrustFlags, 4, 6};
    case kSignatureInvalid:
      return {6, kAllTrustFlags, 2, 6};
    case kSignatureExpired:
      return {7, kAllTrustFlags, 4, 7};
    default:
      return {0, kAllTrustFlags, 1, 6};
  }
}

void PutInteger(host::Container results, const char* key, std::int32_t value) {
  CallHost<host::op::ContainerPutInt>(results, key, value);
}

void PutStateValues(host::Container results) {
  const ValidityValues values = ValuesOf(gSignatureState);
  PutInteger(results, "digest", values.digest);
  PutInteger(results, "trustFlags", values.trustFlags);
  PutInteger(results, "id", values.id);
  PutInteger(results, "expired", values.expired);
}

// Without a date nothing can be judged: the unknown state's first three
// values, and no "expired".
void PutDateUnknown(host::Container results) {
  const ValidityValues values = ValuesOf(kSignatureUnknown);
  PutInteger(results, "digest", values.digest);
  PutInteger(results, "trustFlags", values.trustFlags);
  PutInteger(results, "id", values.id);
}

void CheckDocument(const host::ValidationRequest& request) {
  if (request.document != nullptr) CheckDocumentSignatures(request.document);
}

// The plug-in's own signature value, a DigestValueRecord of the host's
// 20-byte digest.
bool IsOwnDigestValueRecord(const host::ValidationRequest& request) {
  if (request.valueLength != host::kDigestValueRecordSize) return false;
  if (request.value == nullptr || request.digest == nullptr) return false;
  if (std::memcmp(request.value, kDigestValueRecordHeader, sizeof kDigestValueRecordHeader) != 0) return false;
  return std::memcmp(request.value + host::kDigestValueRecordDigestAt, request.digest,
                     host::kDigestValueRecordDigestSize) == 0;
}

bool CarriesSha256(const host::ValidationRequest& request) {
  return request.digestMethod == host::kDigestSha256 || request.digestMethod == host::kDigestSha256Alternate;
}

}  // namespace

void ValidateSignature(const host::ValidationRequest& request) {
  if (gTimeKnown == 0) {
    QueryNetworkTime();
    if (gTimeKnown == 0) {
      PutDateUnknown(request.results);
      return;
    }
  }

  if (request.digestMethod == host::kDigestNone) {
    CheckDocument(request);
    if (gDigestReady == 0) return;
  } else if (request.format == host::kFormatCms) {
    if (CarriesSha256(request)) {
      // A request that names a digest but carries none cannot be judged.
      if (request.digest == nullptr) return;
      gDigestReady = 1;
      std::memcpy(gDocumentDigest, request.digest, kDocumentDigestSize);
      gSignerInfo.messageDigest[0] = 0;
      ReadSignatureContents(request.value, request.valueLength);
      CheckDocument(request);
    }
  } else if (request.digestMethod == host::kDigestSha256) {
    // The state of earlier validations stands.
  } else if (request.format == host::kFormatRawValue && request.digestMethod == host::kDigestSha1) {
    if (!IsOwnDigestValueRecord(request)) return;
  } else {
    return;
  }
  PutStateValues(request.results);
}

std::int32_t VL_HOSTCALL ValidateSignatureGuarded(LoginState* state, host::ValidationRequest* request) {
  return RunGuardedCallback(state, [request](LoginState&) -> std::int32_t {
    if (request == nullptr) return -1;
    ValidateSignature(*request);
    return 1;
  });
}

}  // namespace vl
