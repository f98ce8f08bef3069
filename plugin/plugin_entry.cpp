#include "plugin/plugin_entry.h"

#include "host/host_binding.h"
#include "plugin/startup_callbacks.h"

using vl::host::Table;

extern "C" std::int32_t VL_HOSTCALL PlugInMain(std::uint32_t hostVersion, std::uint32_t* versionOut,
                                               void** handshakeOut, void* startupData) {
  if (startupData != nullptr) {
    const auto* data = static_cast<const vl::host::StartupData*>(startupData);
    vl::gHostWindow = data->hostWindow;
    vl::gModuleInstance = data->moduleInstance;
  }
  if (versionOut != nullptr) {
    *versionOut = hostVersion < vl::host::kHandshakeVersion ? hostVersion : vl::host::kHandshakeVersion;
  }
  if (handshakeOut != nullptr) {
    *handshakeOut = reinterpret_cast<void*>(&vl::HandshakeWithHost);
  }
  return 1;
}

namespace vl {

const HostTableImport kHostTableImports[kHostTableImportCount] = {
    {"Core", 0x50000, &gCoreVersion, &gHftCore, 0},
    {"Cos", 0x60000, &gCosVersion, &gHftCos, 0},
    {"PDModel", 0x60000, &gPDModelVersion, &gHftPDModel, 0},
    {"PDFEditWrite", 0x60000, &gPDFEditWriteVersion, &gHftPDFEditWrite, 0},
    {"PDFEditRead", 0x60000, &gPDFEditReadVersion, &gHftPDFEditRead, 1},
    {"PDSysFont", 0x40000, &gPDSysFontVersion, &gHftPDSysFont, 0},
    {"PagePDEContent", 0x60000, &gPagePDEContentVersion, &gHftPagePDEContent, 1},
    {"AcroView", 0x60000, &gAcroViewVersion, &gHftAcroView, 0},
    {"PDSWrite", 0x60000, &gPDSWriteVersion, &gHftPDSWrite, 0},
    {"PDSRead", 0x60000, &gPDSReadVersion, &gHftPDSRead, 0},
    {"Win", 0x50000, &gWinVersion, &gHftWin, 1},
    {"ASExtra", 0x60000, &gASExtraVersion, &gHftASExtra, 0},
    {"PDMetadata", 0x60000, &gPDMetadataVersion, &gHftPDMetadata, 1},
    {"AcroColorHFT", 0x60000, &gAcroColorVersion, &gHftAcroColor, 1},
    {"AcroColorPrivateHFT", 0x60000, &gAcroColorPrivateVersion, &gHftAcroColorPrivate, 1},
};

namespace {

constexpr std::uint32_t kDirectRequestFrom = 0x60000;
constexpr std::int32_t kVersionUnknown = -1;

Table GetTable(host::Atom atom, std::uint32_t version) {
  return CallHost<host::op::CoreGetTable>(atom, version);
}

std::uint32_t AskTableVersion(Table table) {
  return static_cast<std::uint32_t>(CallHost<host::op::SupportTableVersion>(table));
}

}  // namespace

bool ImportHostTable(const char* name, std::uint32_t versionAsked, std::uint32_t* grantedVersion,
                     Table* table) {
  const host::Atom atom = CallHost<host::op::CoreAtomFromString>(name);
  Table held = nullptr;

  if (gAcroSupportVersion >= kDirectRequestFrom) {
    held = GetTable(atom, versionAsked);
    if (held != nullptr) {
      const std::uint32_t version = AskTableVersion(held);
      if (version != static_cast<std::uint32_t>(kVersionUnknown)) {
        // Version 0 refuses the table: it is not kept.
        *table = version != 0 ? held : nullptr;
        *grantedVersion = version;
        return version != 0;
      }
    }
  }

  Table found = nullptr;
  std::uint32_t version = 0;
  bool triedAny = false;
  for (std::uint32_t candidate : kHostTableVersions) {
    if (candidate < versionAsked) break;
    triedAny = true;
    found = GetTable(atom, candidate);
    if (found != nullptr) {
      version = candidate;
      break;
    }
  }
  if (found == nullptr && !triedAny && held != nullptr) {
    // The host granted the direct request but could not tell its version.
    found = held;
    version = kHostTableVersions[0];
  }
  *table = found;
  *grantedVersion = found != nullptr ? version : 0;
  return *grantedVersion != 0;
}

std::int32_t VL_HOSTCALL HandshakeWithHost(std::uint32_t version, host::HandshakeRecord* record) {
  try {
    if (version != host::kHandshakeVersion || record == nullptr || record->version != host::kHandshakeVersion) {
      return 0;
    }
    gPlugInHandle = record->plugIn;
    gHftCore = record->core;
    gCoreVersion = host::kHandshakeVersion;

    const host::Atom supportAtom = CallHost<host::op::CoreAtomFromString>("AcroSupport");
    gHftAcroSupport = GetTable(supportAtom, 0x60000);
    if (gHftAcroSupport != nullptr) {
      gAcroSupportVersion = AskTableVersion(gHftAcroSupport);
    }
    if (!ImportHostTable("AcroSupport", 0x80000, &gAcroSupportVersion, &gHftAcroSupport)) {
      return 0;
    }

    for (const HostTableImport& entry : kHostTableImports) {
      if (!ImportHostTable(entry.name, entry.versionAsked, entry.grantedVersion, entry.table) &&
          entry.optional == 0) {
        return 0;
      }
    }

    record->provideStartup = MakeHostCallback(&ProvideStartupCallbacks);
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace vl
