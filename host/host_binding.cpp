#include "host/host_binding.h"

namespace vl {

void* gHostWindow = nullptr;
void* gModuleInstance = nullptr;
host::PlugInHandle gPlugInHandle = nullptr;

host::Table gHftCore = nullptr;
host::Table gHftCos = nullptr;
host::Table gHftPDModel = nullptr;
host::Table gHftAcroView = nullptr;
host::Table gHftASExtra = nullptr;
host::Table gHftAcroSupport = nullptr;
host::Table gHftPubSec = nullptr;
host::Table gHftDigSig = nullptr;
host::Table gHftForms = nullptr;
host::Table gHftPDFEditWrite = nullptr;
host::Table gHftPDFEditRead = nullptr;
host::Table gHftPDSysFont = nullptr;
host::Table gHftPagePDEContent = nullptr;
host::Table gHftPDSWrite = nullptr;
host::Table gHftPDSRead = nullptr;
host::Table gHftWin = nullptr;
host::Table gHftPDMetadata = nullptr;
host::Table gHftAcroColor = nullptr;
host::Table gHftAcroColorPrivate = nullptr;

std::uint32_t gCoreVersion = 0;
std::uint32_t gCosVersion = 0;
std::uint32_t gPDModelVersion = 0;
std::uint32_t gAcroViewVersion = 0;
std::uint32_t gASExtraVersion = 0;
std::uint32_t gAcroSupportVersion = 0;
std::uint32_t gPDFEditWriteVersion = 0;
std::uint32_t gPDFEditReadVersion = 0;
std::uint32_t gPDSysFontVersion = 0;
std::uint32_t gPagePDEContentVersion = 0;
std::uint32_t gPDSWriteVersion = 0;
std::uint32_t gPDSReadVersion = 0;
std::uint32_t gWinVersion = 0;
std::uint32_t gPDMetadataVersion = 0;
std::uint32_t gAcroColorVersion = 0;
std::uint32_t gAcroColorPrivateVersion = 0;

host::Table TableFor(host::TableId id) {
  switch (id) {
    case host::TableId::kCore: return gHftCore;
    case host::TableId::kCos: return gHftCos;
    case host::TableId::kPDModel: return gHftPDModel;
    case host::TableId::kAcroView: return gHftAcroView;
    case host::TableId::kASExtra: return gHftASExtra;
    case host::TableId::kAcroSupport: return gHftAcroSupport;
    case host::TableId::kPubSec: return gHftPubSec;
    case host::TableId::kDigSig: return gHftDigSig;
    case host::TableId::kForms: return gHftForms;
  }
  return nullptr;
}

}  // namespace vl
