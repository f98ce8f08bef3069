// GetAppearanceStateName names the appearance of a layer from the validity
// values the validation entry put; GetAppearanceTemplate hands out the
// built-in template and bounding box of a name. Neither keeps state, and
// the host receives addresses of constant data only.
#include "plugin/appearance_names.h"

#include "host/host_binding.h"
#include "host/language.h"
#include "plugin/appearance_templates.h"
#include "plugin/handler_callbacks.h"

namespace vl {

namespace {

// What the validation entry puts when a key is missing.
constexpr std::int32_t kDigestDefault = 0;
constexpr std::int32_t kExpiredDefault = 6;
constexpr std::int32_t kNotExpired = 6;

const char* StateNameFor(std::int32_t layer, std::uint32_t digest, std::int32_t expired) {
  if (layer == 1) {
    switch (digest) {
      case 0: case 1: case 2: return kUnknownAppearanceName;
      case 4: case 5: case 7: return expired == kNotExpired ? kValidAppearanceName : kExpiredAppearanceName;
      default: return nullptr;
    }
  }
  switch (digest) {
    case 3: case 6: return expired == kNotExpired ? kInvalidAppearanceName : kExpiredAppearanceName;
    default: return nullptr;
  }
}

struct AppearanceEntry {
  const char* name;
  const host::Rect* bounds;
  const char* english;
  const char* korean;
};

// In the order the names are compared.
const AppearanceEntry kAppearances[] = {
    {kValidAppearanceName, &kValidAppearanceBounds, english::VLValid, korean::VLValid},
    {kUnknownAppearanceName, &kUnknownAppearanceBounds, VLUnknown, VLUnknown},
    {kInvalidAppearanceName, &kInvalidAppearanceBounds, english::VLInvalid, korean::VLInvalid},
    {kExpiredAppearanceName, &kExpiredAppearanceBounds, english::VLExpired, korean::VLExpired},
};

}  // namespace

host::Atom VL_HOSTCALL GetAppearanceStateName(host::Container results, std::int32_t layer) {
  if (layer != 1 && layer != 3) return host::kNullAtom;
  try {
    const auto digest =
        static_cast<std::uint32_t>(CallHost<host::op::ContainerGetInt>(results, "digest", kDigestDefault));
    const std::int32_t expired = CallHost<host::op::ContainerGetInt>(results, "expired", kExpiredDefault);
    const char* name = StateNameFor(layer, digest, expired);
    return name == nullptr ? host::kNullAtom : CallHost<host::op::CoreAtomFromString>(name);
  } catch (...) {
    return host::kNullAtom;
  }
}

void VL_HOSTCALL GetAppearanceTemplate(host::Atom name, const char** templateOut, const host::Rect** boundsOut) {
  if (templateOut != nullptr) *templateOut = nullptr;
  if (boundsOut != nullptr) *boundsOut = nullptr;
  try {
    for (const AppearanceEntry& entry : kAppearances) {
      if (CallHost<host::op::CoreAtomFromString>(entry.name) != name) continue;
      if (boundsOut != nullptr) *boundsOut = entry.bounds;
      if (templateOut != nullptr) *templateOut = gKorean != 0 ? entry.korean : entry.english;
      return;
    }
  } catch (...) {
    // The host's atoms are out of reach: both outputs stay null.
  }
}

}  // namespace vl
