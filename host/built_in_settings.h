// The values a build fixes for the settings. Each program links exactly one
// definition of kBuiltInSettings: the product's (the library
// vl_settings_product, made from the CMake cache, linked with vlcore) unless
// it links the test configuration's (vl_settings_test: the test issuing CA,
// the test expiry key and a loopback time server), whose definition then
// takes its place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

struct BuiltInSettings {
  const char* configuration;  // "product" or "test"
  const char* primaryTimeServer;
  const char* fallbackTimeServer;
  const char* expectedOrganization;
  const std::uint8_t* issuingCertificate;  // PEM or DER bytes; null when none
  std::size_t issuingCertificateSize;
  const std::uint8_t* expiryKey;  // 32 bytes
  const std::uint8_t* expiryIv;   // 16 bytes
  const char* signerDisplayText;  // "Name <address>"
};

extern const BuiltInSettings kBuiltInSettings;

}  // namespace vl
