#include "host/settings.h"

#include <algorithm>

#include "host/built_in_settings.h"

namespace vl {

namespace {

struct CurrentSettings {
  TimeServerSettings timeServers;
  std::string expectedOrganization;
  std::vector<std::uint8_t> issuingCertificate;
  ExpiryRecordKey expiryKey;
  std::string signerDisplayText;
};

CurrentSettings FromBuild() {
  const BuiltInSettings& built = kBuiltInSettings;
  CurrentSettings settings;
  settings.timeServers = {built.primaryTimeServer, built.fallbackTimeServer};
  settings.expectedOrganization = built.expectedOrganization;
  if (built.issuingCertificate != nullptr) {
    settings.issuingCertificate.assign(built.issuingCertificate,
                                       built.issuingCertificate + built.issuingCertificateSize);
  }
  std::copy(built.expiryKey, built.expiryKey + kExpiryKeySize, settings.expiryKey.key.begin());
  std::copy(built.expiryIv, built.expiryIv + kExpiryIvSize, settings.expiryKey.iv.begin());
  settings.signerDisplayText = built.signerDisplayText;
  return settings;
}

CurrentSettings& Current() {
  static CurrentSettings settings = FromBuild();
  return settings;
}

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

}  // namespace

const TimeServerSettings& GetTimeServerSettings() { return Current().timeServers; }

void SetTimeServerSettings(const TimeServerSettings& servers) { Current().timeServers = servers; }

const std::string& GetExpectedOrganization() { return Current().expectedOrganization; }

void SetExpectedOrganization(const std::string& organization) { Current().expectedOrganization = organization; }

const std::vector<std::uint8_t>& GetIssuingCertificate() { return Current().issuingCertificate; }

void SetIssuingCertificate(std::vector<std::uint8_t> certificate) {
  Current().issuingCertificate = std::move(certificate);
}

const ExpiryRecordKey& GetExpiryRecordKey() { return Current().expiryKey; }

bool IsExpiryKeyText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool SetExpiryRecordKey(std::string_view key, std::string_view iv) {
  if (key.size() != kExpiryKeySize || iv.size() != kExpiryIvSize || !IsExpiryKeyText(key) ||
      !IsExpiryKeyText(iv)) {
    return false;
  }
  ExpiryRecordKey& current = Current().expiryKey;
  std::copy(key.begin(), key.end(), current.key.begin());
  std::copy(iv.begin(), iv.end(), current.iv.begin());
  return true;
}

const std::string& GetSignerDisplayText() { return Current().signerDisplayText; }

bool SetSignerDisplayText(const std::string& text) {
  if (!IsSignerDisplayText(text)) return false;
  Current().signerDisplayText = text;
  return true;
}

void RestoreBuiltInSettings() { Current() = FromBuild(); }

}  // namespace vl
