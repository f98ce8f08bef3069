// The host's language as read at initialisation, and the flag that chooses
// the plug-in's English or Korean texts.
#pragma once

#include <cstdint>

namespace vl {

// 1 at load (Korean until the language has been read), then 1 when the
// host's language begins "KOR" and 0 otherwise.
extern std::uint8_t gKorean;
// The host's language text as the host wrote it (AcroView's language call).
extern char gHostLanguage[8];

}  // namespace vl
