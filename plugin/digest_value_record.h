// DigestValueRecord, the plug-in's own signature value: the bytes 0x04 0x81
// 0x80, the 20-byte digest the host handed over, then zero bytes, 139 bytes
// in all (not the 131 its OCTET STRING header announces). The validation
// entry accepts it only with exactly this length and header.
#pragma once

#include <cstdint>

#include "host/host_api.h"

namespace vl {

struct DigestValueRecord {
  std::uint8_t bytes[host::kDigestValueRecordSize];
};
static_assert(sizeof(DigestValueRecord) == 139);

inline constexpr std::uint8_t kDigestValueRecordHeader[host::kDigestValueRecordDigestAt] = {0x04, 0x81, 0x80};

// Fills `record` from the 20 bytes at `digest`.
void FillDigestValueRecord(DigestValueRecord& record, const std::uint8_t* digest);

}  // namespace vl
