// MakeSignatureValue: the plug-in's signature value, a DigestValueRecord
// carrying the host's 20-byte digest. No private key is used.
#include <cstring>
#include <new>
#include <stdexcept>

#include "host/host_binding.h"
#include "plugin/callback_boundary.h"
#include "plugin/digest_value_record.h"
#include "plugin/handler_callbacks.h"

namespace vl {

void FillDigestValueRecord(DigestValueRecord& record, const std::uint8_t* digest) {
  std::memset(record.bytes, 0, sizeof record.bytes);
  std::memcpy(record.bytes, kDigestValueRecordHeader, sizeof kDigestValueRecordHeader);
  std::memcpy(record.bytes + host::kDigestValueRecordDigestAt, digest, host::kDigestValueRecordDigestSize);
}

std::int32_t VL_HOSTCALL MakeSignatureValue(LoginState* given, host::SignatureValueRequest* request) {
  return RunGuardedCallback(given, [request](LoginState&) -> std::int32_t {
    if (request == nullptr) return -1;
    if (request->format != host::kFormatRawValue || request->digestMethod != host::kDigestSha1) return 1;
    if (request->make != 0) {
      // A missing digest or record is a failure, kept as the last error;
      // the request is left as the host gave it.
      if (request->digest == nullptr) throw std::invalid_argument("no digest to sign");
      void* block = CallHost<host::op::SupportAllocate>(static_cast<std::uint32_t>(sizeof(DigestValueRecord)));
      if (block == nullptr) throw std::bad_alloc();
      FillDigestValueRecord(*static_cast<DigestValueRecord*>(block), request->digest);
      request->record = static_cast<std::uint8_t*>(block);
    }
    request->recordSize = host::kDigestValueRecordSize;
    return 1;
  });
}

}  // namespace vl
