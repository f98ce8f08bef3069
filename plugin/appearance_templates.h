// The built-in appearance templates and their bounding boxes. Each template
// is a PDF content stream drawn with path operators only (no text, fonts or
// images, so it needs no resources): a question mark for the unknown state,
// and the stroked word of the state for the others, in English and Korean.
// Lines are separated by single line feeds; the last line is "Q", followed
// directly by the terminating zero byte by which the host finds the end.
#pragma once

#include "host/host_api.h"

namespace vl {

// The unknown state's question mark, for both languages.
extern const char VLUnknown[];

namespace english {
extern const char VLValid[];
extern const char VLInvalid[];
extern const char VLExpired[];
}  // namespace english

namespace korean {
extern const char VLValid[];    // 진본
extern const char VLInvalid[];  // 위조
extern const char VLExpired[];  // 만료
}  // namespace korean

// Bounding boxes in the host's rectangle order (left, top, right, bottom),
// 16.16 fixed point.
extern const host::Rect kValidAppearanceBounds;
extern const host::Rect kUnknownAppearanceBounds;
extern const host::Rect kInvalidAppearanceBounds;
extern const host::Rect kExpiredAppearanceBounds;

}  // namespace vl
