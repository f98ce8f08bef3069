#include "plugin/settings.h"

// The build's values, configured from the CMake cache (VL_PRIMARY_TIME_SERVER
// and its kin) into the build tree, not onto compiler command lines.
#include "plugin/settings_built_in.h"

namespace vl {

namespace {

TimeServerSettings& CurrentTimeServers() {
  static TimeServerSettings servers{kBuiltInPrimaryTimeServer, kBuiltInFallbackTimeServer};
  return servers;
}

}  // namespace

const TimeServerSettings& GetTimeServerSettings() { return CurrentTimeServers(); }

void SetTimeServerSettings(const TimeServerSettings& servers) { CurrentTimeServers() = servers; }

void RestoreBuiltInSettings() { CurrentTimeServers() = {kBuiltInPrimaryTimeServer, kBuiltInFallbackTimeServer}; }

}  // namespace vl
