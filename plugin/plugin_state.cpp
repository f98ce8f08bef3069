#include "plugin/plugin_state.h"

#include <cstring>

#include "plugin/handler_registration.h"
#include "plugin/host_binding.h"
#include "plugin/login_state.h"
#include "plugin/plugin_entry.h"
#include "plugin/startup_callbacks.h"

namespace vl {

void ResetPlugInCoreForTesting() {
  gHostWindow = nullptr;
  gModuleInstance = nullptr;
  gPlugInHandle = nullptr;
  gHftCore = gHftAcroSupport = gHftPubSec = gHftDigSig = gHftForms = nullptr;
  gCoreVersion = gAcroSupportVersion = 0;
  for (const HostTableImport& entry : kHostTableImports) {
    *entry.table = nullptr;
    *entry.grantedVersion = 0;
  }
  gKorean = 1;
  std::memset(gHostLanguage, 0, sizeof gHostLanguage);
  gInitMarker.reset();
  delete gLoginState;
  std::memset(&gHandlerRecord, 0, sizeof gHandlerRecord);
  gHandlerNameAtom = host::kNullAtom;
  gHandlerRecordFilled = 0;
  gHandlerRegistered = 0;
}

}  // namespace vl
