#include "plugin/startup_callbacks.h"

#include <cstring>
#include <new>

#include "host/host_binding.h"
#include "host/language.h"
#include "plugin/handler_registration.h"

namespace vl {

std::unique_ptr<std::uint8_t> gInitMarker;

namespace {

constexpr std::int32_t kEventsIgnored[] = {0, 4};

host::Table GetSignatureTable(const char* name, std::uint32_t version) {
  return CallHost<host::op::CoreGetTable>(CallHost<host::op::CoreAtomFromString>(name), version);
}

}  // namespace

std::int32_t VL_HOSTCALL ProvideStartupCallbacks(std::uint32_t version, host::StartupRecord* record) {
  try {
    if (version != host::kHandshakeVersion || record == nullptr) return 0;
    record->nameAtom = CallHost<host::op::CoreAtomFromString>(kPlugInName);
    record->exportTables = MakeHostCallback(&StartupExportTables);
    record->importTables = MakeHostCallback(&StartupImportTables);
    record->initialize = MakeHostCallback(&StartupInitialize);
    record->unload = MakeHostCallback(&StartupUnload);
    CallHost<host::op::CoreGetConfiguration>(CallHost<host::op::CoreAtomFromString>("Product"));
    return 1;
  } catch (...) {
    return 0;
  }
}

std::int32_t VL_HOSTCALL StartupExportTables() { return 1; }

std::int32_t VL_HOSTCALL StartupImportTables() {
  try {
    gHftPubSec = GetSignatureTable("PubSecHFT", 1);
    if (gHftPubSec == nullptr) return 0;
    gHftDigSig = GetSignatureTable("DigSigHFT", 1);
    if (gHftDigSig == nullptr) return 0;
    gHftForms = GetSignatureTable("Forms", 0x10002);
    if (gHftForms == nullptr) return 0;
    return 1;
  } catch (...) {
    return 0;
  }
}

std::int32_t VL_HOSTCALL StartupInitialize() {
  try {
    CallHost<host::op::ViewGetLanguage>(gHostLanguage);
    gKorean = std::memcmp(gHostLanguage, "KOR", 3) == 0 ? 1 : 0;

    for (std::int32_t event : kEventsIgnored) {
      CallHost<host::op::ViewRegisterEvent>(event, gPlugInHandle, MakeHostCallback(&IgnoreEvent), nullptr);
    }
    gInitMarker.reset(new (std::nothrow) std::uint8_t(0));
    if (!gInitMarker) return 0;
    return RegisterSignatureHandler() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

std::int32_t VL_HOSTCALL StartupUnload() {
  try {
    for (std::int32_t event : kEventsIgnored) {
      CallHost<host::op::ViewUnregisterEvent>(event, gPlugInHandle, MakeHostCallback(&IgnoreEvent), nullptr);
    }
    if (gInitMarker) {
      UnregisterSignatureHandler();
      gInitMarker.reset();
    }
  } catch (...) {
  }
  return 1;
}

void VL_HOSTCALL IgnoreEvent() {}

}  // namespace vl
