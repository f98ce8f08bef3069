// The SHA-256 over a signature's byte ranges, read from the document's file.
#pragma once

#include <cstdint>

#include "checker/checker_state.h"
#include "host/host_api.h"

namespace vl {

// The size of the one read buffer: the file is read in pieces of at most
// this many bytes and each piece goes straight into the digest.
constexpr std::int32_t kRangeReadSize = 4096;

// Hashes the ranges of `byteRange` (an array of offset and length integer
// pairs, in the array's order, none sorted or merged) from `file` into
// `digest`. False when an element is not an integer, an offset is negative,
// or the file ends (or a read fails) before a range does; `digest` is then
// left as it was. A negative length stands for more bytes than a file holds.
bool HashByteRanges(host::CosObj byteRange, std::int32_t elements, host::File file,
                    std::uint8_t (&digest)[kDocumentDigestSize]);

}  // namespace vl
