// Callbacks whose behaviour is not built yet. Each answers what the host
// takes as "no" or failure, and never touches the host's records.
#include "plugin/handler_callbacks.h"

namespace vl {

// Puts no validity values, so every signature stays unknown to the host.
std::int32_t VL_HOSTCALL ValidateSignatureGuarded(LoginState* state, host::ValidationRequest* request) {
  if (LoginStateInUse(state) == nullptr || request == nullptr) return -1;
  return 1;
}

host::Text VL_HOSTCALL AnswerSigValText(void*, std::int32_t) { return nullptr; }

std::int32_t VL_HOSTCALL ShowSigPropDialog(void*, host::SigPropDialogRequest*) { return 1; }

}  // namespace vl
