// The plug-in's settings: values fixed when the plug-in is built, which the
// host simulator and the tests may replace in-process. The plug-in reads no
// registry key, file or environment variable for them.
//
// Secret settings (the expiry record's key and initialisation vector) are
// handed only to the code that uses them: nothing here formats, streams or
// logs a setting, and no secret is ever added to a description or dump.
#pragma once

#include <string>

namespace vl {

// The time servers of the network time query, each a host name or a dotted
// IPv4 address.
struct TimeServerSettings {
  std::string primary;
  std::string fallback;
};

const TimeServerSettings& GetTimeServerSettings();
// Replaces the built-in time servers for the rest of the process.
void SetTimeServerSettings(const TimeServerSettings& servers);

// The signer that the expired state's detail texts name: a display name, a
// blank and an e-mail address in angle brackets, printable ASCII.
const std::string& GetSignerDisplayText();
// Replaces it for the rest of the process; false (and nothing changed) for a
// text not of that form.
bool SetSignerDisplayText(const std::string& text);
bool IsSignerDisplayText(const std::string& text);

// Puts every setting back to the value the build fixed.
void RestoreBuiltInSettings();

}  // namespace vl
