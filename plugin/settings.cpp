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

std::string& CurrentSignerDisplayText() {
  static std::string text = kBuiltInSignerDisplayText;
  return text;
}

}  // namespace

const TimeServerSettings& GetTimeServerSettings() { return CurrentTimeServers(); }

void SetTimeServerSettings(const TimeServerSettings& servers) { CurrentTimeServers() = servers; }

const std::string& GetSignerDisplayText() { return CurrentSignerDisplayText(); }

bool IsSignerDisplayText(const std::string& text) {
  // "Name <address>": a name without angle brackets, one blank, and an
  // address with an "@" inside one pair of brackets at the end.
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  const std::size_t open = text.find(" <");
  if (open == std::string::npos || open == 0 || text.size() < open + 5 || text.back() != '>') return false;
  const std::string address = text.substr(open + 2, text.size() - open - 3);
  return text.find_first_of("<>") == open + 1 && address.find_first_of("<> ") == std::string::npos &&
         address.find('@') != std::string::npos && address.front() != '@' && address.back() != '@';
}

bool SetSignerDisplayText(const std::string& text) {
  if (!IsSignerDisplayText(text)) return false;
  CurrentSignerDisplayText() = text;
  return true;
}

void RestoreBuiltInSettings() {
  CurrentTimeServers() = {kBuiltInPrimaryTimeServer, kBuiltInFallbackTimeServer};
  CurrentSignerDisplayText() = kBuiltInSignerDisplayText;
}

}  // namespace vl
