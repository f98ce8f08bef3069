// The entry of the content reader: a flat walk over the element headers of a
// CMS ContentInfo with signed data, steered by the last object identifier
// met, that refills gSignerInfo, gTokenInfo and gTimestampInfo.
#pragma once

#include <cstdint>

#include "sigcontent/signature_info.h"

namespace vl {

// Clears the three records and fills them from `bytes`, the encoding of a
// ContentInfo, possibly followed by padding, which is never read. DER is
// read, and so are BER's indefinite lengths, on the outer SEQUENCE and on the
// elements kept whole or handed to a sub-walk (certificates, signed
// attributes, the encapsulated TSTInfo), which are measured to their
// end-of-contents. A BER string in the constructed form is not joined: each
// of its pieces counts as a value of its own. Reports nothing: malformed
// input ends the walk and leaves what was stored until then; a null buffer
// or one that does not begin with a SEQUENCE that fits in `length` leaves
// the records cleared.
void ReadSignatureContents(const std::uint8_t* bytes, std::int32_t length);

// Reads the content of a signed-attributes element for `mode` (1 or 2),
// keeping the messageDigest attribute's value as the record's message digest.
void ReadSignedAttributes(const std::uint8_t* content, std::int32_t length, ReaderMode mode);

}  // namespace vl
