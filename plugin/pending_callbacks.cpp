// Callbacks whose behaviour is not built yet. Each answers what the host
// takes as "no" or failure, and never touches the host's records.
#include "plugin/handler_callbacks.h"

namespace vl {

host::Text VL_HOSTCALL AnswerSigValText(void*, std::int32_t) { return nullptr; }

std::int32_t VL_HOSTCALL ShowSigPropDialog(void*, host::SigPropDialogRequest*) { return 1; }

}  // namespace vl
