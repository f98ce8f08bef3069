// What the content reader keeps of one signature's CMS contents: the signer's
// signed data, the timestamp token's signed data and the token's TSTInfo, as
// fixed records in process memory. The walks fill them through the two store
// operations below (and a few direct writes); the checker and the properties
// dialogs read them after a reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

constexpr std::size_t kCountryWidth = 16;
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kDigestNameWidth = 8;
constexpr std::size_t kMessageDigestWidth = 72;
// Wide enough for a real certificate chain: the timestamp tab writes these
// bytes to a certificate file, so a chain is kept whole or not at all.
constexpr std::size_t kCertificatesWidth = 65536;
// The longest dotted text of an object identifier, and a GeneralizedTime with
// a fraction of a second, fit with their terminating zero.
constexpr std::size_t kPolicyTextWidth = 40;
constexpr std::size_t kGenerationTimeWidth = 40;
constexpr std::size_t kHashedMessageWidth = 64;

// A name: zero-terminated texts in the ANSI code page.
struct CertSubject {
  char country[kCountryWidth];
  char organization[kNameWidth];
  char organizationalUnit[kNameWidth];
  char commonName[kNameWidth];
};

// What is kept of one CMS signed data.
struct SignedDataInfo {
  CertSubject subject;
  char digestAlgorithmName[kDigestNameWidth];  // "SHA 256", "SHA 512" or empty
  std::uint8_t messageDigest[kMessageDigestWidth];
  std::uint8_t certificates[kCertificatesWidth];  // the element's content, unparsed
  std::uint32_t certificatesLength;
};

// What is kept of a timestamp token's TSTInfo (RFC 3161).
struct TimestampInfo {
  std::uint8_t version;
  char policyIdentifier[kPolicyTextWidth];  // dotted decimal
  char hashAlgorithmName[kDigestNameWidth];
  // No length kept: 64 bytes count when the hash algorithm is "SHA 512", else 32.
  std::uint8_t hashedMessage[kHashedMessageWidth];
  std::int64_t serialNumber;
  char generationTime[kGenerationTimeWidth];  // the GeneralizedTime's characters
  double accuracy;                            // seconds
  std::uint8_t ordering;                      // 0 false
  CertSubject tsaName;
};

extern SignedDataInfo gSignerInfo;
extern SignedDataInfo gTokenInfo;
extern TimestampInfo gTimestampInfo;

// The record that a store goes to.
enum class ReaderMode : std::int32_t {
  kNone = 0,       // no signed data met yet: stores do nothing
  kSigner = 1,     // gSignerInfo
  kToken = 2,      // gTokenInfo
  kTimestamp = 3,  // gTimestampInfo
};

// Set by the last object identifier met; decides what the next value does.
enum class ContextCode : std::int32_t {
  kOther = 16,
  kCountry = 17,
  kState = 18,
  kLocality = 19,
  kOrganization = 20,
  kUnit = 21,
  kCommonName = 22,
  kEmail = 23,
  kContentType = 26,
  kDigestAlgorithm = 27,
  kMessageDigest = 28,
  kCertificates = 33,
  kRsaKey = 34,
  kRsaWithSha256 = 35,
  kTstInfoContent = 36,
  kSubjectKeyIdentifier = 49,
  kKeyUsage = 50,
  kSubjectAltName = 51,
  kCrlDistributionPoints = 52,
  kCertificatePolicies = 53,
  kAuthorityKeyIdentifier = 54,
  kExtendedKeyUsage = 55,
  kSigningCertificate = 56,
};

// The SignedDataInfo that `mode` stores into: gSignerInfo for mode 1,
// gTokenInfo for mode 2, else null.
SignedDataInfo* SignedDataOf(ReaderMode mode);

// Sets every byte of the three records to zero.
void ClearSignatureInfo();

// Stores a name text into the mode's CertSubject by code (country,
// organization, organizational unit, common name), replacing what the field
// held. A text longer than the field keeps its first characters, cut on a
// character boundary of the ANSI code page. Any other mode or code, or a
// negative length, does nothing.
void StoreNameField(ReaderMode mode, ContextCode code, const char* text, std::int32_t length);

// Stores a byte value: the message digest (modes 1, 2; code 28), the
// certificates and their length (modes 1, 2; code 33) or the hashed message
// (mode 3; code 27 or 28). A target is filled only while it counts as empty,
// that is while its first byte is zero; a value longer than the target is
// not stored (a cut digest or certificate chain would be a wrong one).
void StoreBinaryField(ReaderMode mode, ContextCode code, const std::uint8_t* bytes,
                      std::int32_t length);

}  // namespace vl
