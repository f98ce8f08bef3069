// Switches a judged signature field's widget to the layer of its verdict.
#pragma once

#include "host/host_api.h"

namespace vl {

// Points the "n2" layer of the field's appearance (AP > N > Resources >
// XObject > FRM > Resources > XObject) at the prepared layer of
// gSignatureState: "n5" marked "Tp" /V for valid, "n6" /I for invalid, "n7"
// /E for expired. Any other state, a missing step, a value of the wrong kind
// or a layer marked for another state leaves the document as it was.
void SelectAppearanceLayer(host::CosObj field);

}  // namespace vl
