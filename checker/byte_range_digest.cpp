#include "checker/byte_range_digest.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "checker/cos_access.h"

namespace vl {

namespace {

bool IntegerAt(host::CosObj array, std::int32_t index, std::int64_t* value) {
  const host::CosObj element = CallHost<host::op::CosArrayGet>(array, index);
  if (CosTypeOf(element) != host::kCosInteger) return false;
  *value = CallHost<host::op::CosInteger64>(element);
  return true;
}

bool HashRange(host::File file, std::uint64_t remaining, SHA256_CTX* context) {
  std::uint8_t buffer[kRangeReadSize];
  while (remaining != 0) {
    const std::int32_t asked =
        remaining < static_cast<std::uint64_t>(kRangeReadSize) ? static_cast<std::int32_t>(remaining) : kRangeReadSize;
    const std::int32_t delivered = CallHost<host::op::FileRead>(file, buffer, asked);
    if (delivered < 1) return false;
    const std::int32_t used = delivered < asked ? delivered : asked;
    SHA256_Update(context, buffer, static_cast<std::size_t>(used));
    remaining -= static_cast<std::uint64_t>(used);
  }
  return true;
}

// Wiped on the way out, whichever way that is.
struct DigestContext {
  SHA256_CTX context;
  ~DigestContext() { OPENSSL_cleanse(&context, sizeof context); }
};

}  // namespace

bool HashByteRanges(host::CosObj byteRange, std::int32_t elements, host::File file,
                    std::uint8_t (&digest)[kDocumentDigestSize]) {
  DigestContext sha;
  SHA256_Init(&sha.context);
  for (std::int32_t pair = 0; pair + 1 < elements; pair += 2) {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    if (!IntegerAt(byteRange, pair, &offset) || !IntegerAt(byteRange, pair + 1, &length)) return false;
    // A negative offset names no byte of the file; reading on from wherever
    // the file stands would hash bytes the signature never named.
    if (offset < 0) return false;
    CallHost<host::op::FileSeek>(file, offset);
    if (!HashRange(file, static_cast<std::uint64_t>(length), &sha.context)) return false;
  }
  SHA256_Final(digest, &sha.context);
  return true;
}

}  // namespace vl
