// The entry of the content reader: a flat walk over the element headers of a
// CMS ContentInfo with signed data, steered by the last object identifier
// met, that refills gSignerInfo, gTokenInfo and gTimestampInfo.
#pragma once

#include <cstdint>

#include "sigcontent/signature_info.h"

namespace vl {

// Clears the three records and fills them from `bytes`, the DER encoding of
// a ContentInfo (BER's indefinite lengths are read too), possibly followed by
// padding, which is never read. Reports nothing: malformed input ends the walk
// and leaves what was stored until then; a null buffer or one that does not
// begin with a SEQUENCE that fits in `length` leaves the records cleared.
void ReadSignatureContents(const std::uint8_t* bytes, std::int32_t length);

// Reads the content of a signed-attributes element for `mode` (1 or 2),
// keeping the messageDigest attribute's value as the record's message digest.
void ReadSignedAttributes(const std::uint8_t* content, std::int32_t length, ReaderMode mode);

}  // namespace vl
