// vlhost's settings file: the plug-in's settings for one run, given as JSON
//
//   {"organization": "Veltrum", "issuing_certificate": "ca.pem",
//    "expiry_key": "32 ASCII characters", "expiry_iv": "16 ASCII characters",
//    "time_servers": ["PRIMARY", "FALLBACK"]}
//
// Every key may be left out; a setting left out keeps its built-in value. A
// relative certificate path is taken from the settings file's folder. The
// expiry key and vector are secrets: no message made here ever holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/settings.h"

namespace vl::hostsim {

struct PlugInSettingsFile {
  std::string path;
  std::optional<std::string> organization;  // in the ANSI code page, as the checker compares it
  std::optional<std::string> certificatePath;
  std::optional<std::vector<std::uint8_t>> issuingCertificate;  // the file's bytes, PEM or DER
  std::optional<std::string> expiryKey;
  std::optional<std::string> expiryIv;
  std::optional<TimeServerSettings> timeServers;
};

// Reads and checks a settings file. Nothing when the file cannot be read,
// is not JSON, names an unknown key, holds a value of the wrong type, a key
// or vector of the wrong length, or a certificate file that cannot be read
// as an X.509 certificate; `error` then tells the file and the fault in one
// line.
std::optional<PlugInSettingsFile> ReadSettingsFile(const std::string& path, std::string& error);

// Hands the settings the file gives to the plug-in, in this process.
void ApplySettingsFile(const PlugInSettingsFile& settings);

// Reads the settings file at `path` and applies it; nothing to do for an
// empty path. False, with ReadSettingsFile's error, when it cannot be used.
bool UseSettingsFile(const std::string& path, std::string& error);

}  // namespace vl::hostsim
