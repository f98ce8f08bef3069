// What the plug-in keeps of the host: the window and module handles from the
// entry point, its own handle, and the host function tables with their
// granted versions. CallHost<Op>() calls one host operation through the
// table that holds it.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "host/host_api.h"

namespace vl {

extern void* gHostWindow;
extern void* gModuleInstance;
extern host::PlugInHandle gPlugInHandle;

// Tables the plug-in calls.
extern host::Table gHftCore;
extern host::Table gHftCos;
extern host::Table gHftPDModel;
extern host::Table gHftAcroView;
extern host::Table gHftASExtra;
extern host::Table gHftAcroSupport;
extern host::Table gHftPubSec;
extern host::Table gHftDigSig;
extern host::Table gHftForms;
// Tables that are imported but never called.
extern host::Table gHftPDFEditWrite;
extern host::Table gHftPDFEditRead;
extern host::Table gHftPDSysFont;
extern host::Table gHftPagePDEContent;
extern host::Table gHftPDSWrite;
extern host::Table gHftPDSRead;
extern host::Table gHftWin;
extern host::Table gHftPDMetadata;
extern host::Table gHftAcroColor;
extern host::Table gHftAcroColorPrivate;

// Granted versions of the tables the handshake imports.
extern std::uint32_t gCoreVersion;
extern std::uint32_t gCosVersion;
extern std::uint32_t gPDModelVersion;
extern std::uint32_t gAcroViewVersion;
extern std::uint32_t gASExtraVersion;
extern std::uint32_t gAcroSupportVersion;
extern std::uint32_t gPDFEditWriteVersion;
extern std::uint32_t gPDFEditReadVersion;
extern std::uint32_t gPDSysFontVersion;
extern std::uint32_t gPagePDEContentVersion;
extern std::uint32_t gPDSWriteVersion;
extern std::uint32_t gPDSReadVersion;
extern std::uint32_t gWinVersion;
extern std::uint32_t gPDMetadataVersion;
extern std::uint32_t gAcroColorVersion;
extern std::uint32_t gAcroColorPrivateVersion;

host::Table TableFor(host::TableId id);

// Raised when an operation's table was never obtained; callbacks catch it at
// their boundary like any other failure.
struct HostTableMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename Op, typename... Args>
auto CallHost(Args... args) {
  host::Table table = TableFor(Op::kTable);
  if (table == nullptr) throw HostTableMissing(Op::kName);
  auto fn = reinterpret_cast<typename Op::Fn>(table[Op::kSelector]);
  return fn(args...);
}

// Wraps a plug-in function in a host callback (Core selector 8).
template <typename Function>
host::Callback MakeHostCallback(Function* function) {
  return CallHost<host::op::CoreMakeCallback>(gPlugInHandle, reinterpret_cast<host::PlugInFunction>(function));
}

}  // namespace vl
