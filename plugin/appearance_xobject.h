// The signature's appearance as a form XObject, assembled by the host's
// signature appearance functions from one text layer; CreateAppearanceXObject
// itself is declared in plugin/handler_callbacks.h.
#pragma once

#include "host/host_api.h"

namespace vl {

inline constexpr char kCustomAppearanceText[] = "Veltrum custom appearance text.";

// Puts under `key` of `dict` a new direct array of six new direct
// fixed-point numbers, in the order given.
void PutMatrixArray(host::CosDoc document, host::Atom key, host::Fixed a, host::Fixed b, host::Fixed c,
                    host::Fixed d, host::Fixed e, host::Fixed f, host::CosObj dict);

}  // namespace vl
