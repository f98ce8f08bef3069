// ShowSigPropDialog: the host asks for the signature's properties; the
// plug-in's own dialog runs modally over the host's window.
#include "host/host_binding.h"
#include "platform/debug_output.h"
#include "platform/dialog_box.h"
#include "plugin/handler_callbacks.h"
#include "resources/resource_ids.h"
#include "ui/properties_dialog.h"

namespace vl {

std::int32_t VL_HOSTCALL ShowSigPropDialog(void*, host::SigPropDialogRequest* request) {
  try {
    platform::WriteDebugOutput("Opened the SigPropDialogProc(). \n");
    void* parent = gHostWindow != nullptr ? gHostWindow : platform::ForegroundWindow();
    platform::RunModalDialog(gModuleInstance, IDD_SIGNATURE_PROPERTIES, parent, PropertiesDialogProcedure(), 0);
  } catch (...) {
    // Nothing is reported: the host only learns that the request was handled.
  }
  if (request != nullptr) {
    request->shown = 1;
    request->word24 = 0;
  }
  return 1;
}

}  // namespace vl
