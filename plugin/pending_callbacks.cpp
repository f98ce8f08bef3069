// Callbacks whose behaviour is not built yet. Each answers what the host
// takes as "no" or failure, and never touches the host's records.
#include "plugin/handler_callbacks.h"

namespace vl {

host::Bool16 VL_HOSTCALL AnswerBoolProperty(LoginState*, const char*, host::Bool16 fallback) {
  return fallback != 0 ? 1 : 0;
}

host::Atom VL_HOSTCALL AnswerAtomProperty(LoginState*, const char*) { return host::kNullAtom; }

std::int32_t VL_HOSTCALL AnswerIntProperty(LoginState*, const char*, std::int32_t fallback) { return fallback; }

host::Text VL_HOSTCALL AnswerTextProperty(LoginState*, const char*, std::int32_t) { return nullptr; }

std::int32_t VL_HOSTCALL PutSignerCertificate(LoginState*, host::SignerCertificateRequest*) { return -1; }

std::int32_t VL_HOSTCALL MakeSignatureValue(LoginState*, host::SignatureValueRequest*) { return -1; }

// Puts no validity values, so every signature stays unknown to the host.
std::int32_t VL_HOSTCALL ValidateSignatureGuarded(LoginState* state, host::ValidationRequest* request) {
  if (LoginStateInUse(state) == nullptr || request == nullptr) return -1;
  return 1;
}

void VL_HOSTCALL GetAppearanceTemplate(host::Atom, const char**, const host::Rect**) {}

host::Atom VL_HOSTCALL GetAppearanceStateName(host::Container, std::int32_t) { return host::kNullAtom; }

std::int32_t VL_HOSTCALL CreateAppearanceXObject(void*, host::CosObj*, host::AppearanceRequest*) { return 1; }

}  // namespace vl
