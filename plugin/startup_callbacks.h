// The start-up callbacks the host calls after the handshake: the plug-in's
// name, export tables, import the signature tables, initialise, unload.
#pragma once

#include <cstdint>
#include <memory>

#include "host/host_api.h"

namespace vl {

extern std::unique_ptr<std::uint8_t> gInitMarker;

inline constexpr char kPlugInName[] = "TVRL:Veltrum";

std::int32_t VL_HOSTCALL ProvideStartupCallbacks(std::uint32_t version, host::StartupRecord* record);
std::int32_t VL_HOSTCALL StartupExportTables();
std::int32_t VL_HOSTCALL StartupImportTables();
std::int32_t VL_HOSTCALL StartupInitialize();
std::int32_t VL_HOSTCALL StartupUnload();

// Handler of host events 0 and 4 and the last slot of the handler record.
void VL_HOSTCALL IgnoreEvent();

}  // namespace vl
