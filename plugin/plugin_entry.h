// The exported entry point, the handshake and the import of the host's
// function tables by name and version.
#pragma once

#include <cstdint>

#include "host/host_api.h"

extern "C" std::int32_t VL_HOSTCALL PlugInMain(std::uint32_t hostVersion, std::uint32_t* versionOut,
                                               void** handshakeOut, void* startupData);

namespace vl {

// One table of the handshake's import list.
struct HostTableImport {
  const char* name;
  std::uint32_t versionAsked;
  std::uint32_t* grantedVersion;
  host::Table* table;
  std::uint16_t optional;
};

inline constexpr std::uint32_t kHostTableVersions[] = {0x50001, 0x50000, 0x40005, 0x40000,
                                                       0x20003, 0x20002, 0x20001};
inline constexpr int kHostTableImportCount = 15;
extern const HostTableImport kHostTableImports[kHostTableImportCount];

std::int32_t VL_HOSTCALL HandshakeWithHost(std::uint32_t version, host::HandshakeRecord* record);

bool ImportHostTable(const char* name, std::uint32_t versionAsked, std::uint32_t* grantedVersion,
                     host::Table* table);

}  // namespace vl
