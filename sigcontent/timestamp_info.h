// The walk over a timestamp token's encapsulated TSTInfo (RFC 3161), which
// fills gTimestampInfo. Like the contents walk it is flat: it descends into
// every constructed element and into OCTET STRINGs (that is how it reaches
// the TSTInfo), and tells the TSTInfo's INTEGERs apart by their position.
#pragma once

#include <cstdint>

namespace vl {

// Walks the content of the element that carries the encapsulated TSTInfo.
// Does nothing with a null content; a malformed header ends the walk and
// keeps what was stored.
void ReadTimestampInfo(const std::uint8_t* content, std::int32_t length);

}  // namespace vl
