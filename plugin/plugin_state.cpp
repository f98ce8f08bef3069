#include "plugin/plugin_state.h"

#include <cstring>

#include "host/host_binding.h"
#include "host/language.h"
#include "plugin/handler_registration.h"
#include "plugin/login_state.h"
#include "plugin/plugin_entry.h"
#include "plugin/startup_callbacks.h"

namespace vl {

namespace {

// The values at load that are not zero, read from their definitions before
// any test runs, so that the reset gives back exactly what the loader gave.
const std::uint8_t kKoreanAtLoad = gKorean;
const host::Atom kHandlerNameAtomAtLoad = gHandlerNameAtom;

}  // namespace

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
  gKorean = kKoreanAtLoad;
  std::memset(gHostLanguage, 0, sizeof gHostLanguage);
  gInitMarker.reset();
  delete gLoginState;
  std::memset(&gHandlerRecord, 0, sizeof gHandlerRecord);
  gHandlerNameAtom = kHandlerNameAtomAtLoad;
  gHandlerRecordFilled = 0;
  gHandlerRegistered = 0;
}

}  // namespace vl
