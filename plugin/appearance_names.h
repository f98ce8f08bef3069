// The four appearance names through which the host asks for a signature's
// state drawing. The callbacks themselves are declared in
// plugin/handler_callbacks.h.
#pragma once

namespace vl {

inline constexpr char kValidAppearanceName[] = "Veltrum Signature Valid";
inline constexpr char kUnknownAppearanceName[] = "Veltrum Signature Unknown";
inline constexpr char kInvalidAppearanceName[] = "Veltrum Signature Invalid";
inline constexpr char kExpiredAppearanceName[] = "Veltrum Signature Expired";

}  // namespace vl
