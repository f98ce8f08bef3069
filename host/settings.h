// The plug-in's settings: values fixed when the plug-in is built, which the
// host simulator and the tests may replace in-process. The plug-in reads no
// registry key, file or environment variable for them.
//
// Secret settings (the expiry record's key and initialisation vector) are
// handed only to the code that uses them: nothing here formats, streams or
// logs a setting, and no secret is ever added to a description or dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The organization a signer must belong to: its first six characters are
// compared, ignoring the case of ASCII letters, with the organization and the
// organizational unit of the signer's issuer name.
const std::string& GetExpectedOrganization();
void SetExpectedOrganization(const std::string& organization);

// The certificate that must have issued every signer certificate: the bytes
// of a PEM or DER file as given, or empty when there is none (then no signer
// is ever verified).
const std::vector<std::uint8_t>& GetIssuingCertificate();
void SetIssuingCertificate(std::vector<std::uint8_t> certificate);

// The AES-256 key and the CBC initialisation vector of the expiry record,
// each made of printable ASCII characters (blank included) whose bytes are
// used as they stand.
constexpr std::size_t kExpiryKeySize = 32;
constexpr std::size_t kExpiryIvSize = 16;
struct ExpiryRecordKey {
  std::array<std::uint8_t, kExpiryKeySize> key;
  std::array<std::uint8_t, kExpiryIvSize> iv;
};

const ExpiryRecordKey& GetExpiryRecordKey();
// Whether every character of `text` may stand in the key or the vector:
// printable ASCII, 0x20 (blank) to 0x7E ("~").
bool IsExpiryKeyText(std::string_view text);
// Replaces the key and the vector; false, changing nothing, unless `key` is
// 32 and `iv` 16 such characters.
bool SetExpiryRecordKey(std::string_view key, std::string_view iv);

// The signer that the expired state's detail texts name: a display name, a
// blank and an e-mail address in angle brackets, printable ASCII.
const std::string& GetSignerDisplayText();
// Replaces it for the rest of the process; false (and nothing changed) for a
// text not of that form.
bool SetSignerDisplayText(const std::string& text);

// Puts every setting back to the value the build fixed.
void RestoreBuiltInSettings();

}  // namespace vl
