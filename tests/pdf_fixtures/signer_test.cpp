// The signatures in "Contents", checked with OpenSSL the way the plug-in
// checks a signer, and read with the plug-in's own contents reader for the
// names it keeps.
#include <gtest/gtest.h>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>

#include "fixtures/cms/certificates.h"
#include "fixtures/cms/openssl_owners.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"
#include "tests/pdf_fixtures/fixture_files.h"

namespace vl::fixtures::pdf::test {
namespace {

using Pkcs7Ptr = Owned<PKCS7, PKCS7_free>;
using TstInfoPtr = Owned<TS_TST_INFO, TS_TST_INFO_free>;

std::string Sha256(const std::string& bytes) {
  unsigned char digest[32];
  EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

std::string OctetsOf(const ASN1_STRING* value) {
  return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                     static_cast<std::size_t>(ASN1_STRING_length(value)));
}

// What the plug-in's signer verification finds in one "Contents".
struct SignerCheck {
  bool signerVerifies = false;  // CMS_SignerInfo_verify with the carried certificate
  bool namedByTestCa = false;   // X509_check_issued alone
  bool issuedByTestCa = false;  // X509_check_issued and X509_verify
  bool identifiedByKeyId = false;
  std::string messageDigest;
  std::string tokenImprint;       // the timestamp token's hashed message
  std::string signatureValueHash; // SHA-256 of the signer's signature value
  long tokenSeconds = 0;
};

SignerCheck CheckSigner(const std::vector<std::uint8_t>& contents) {
  SignerCheck check;
  static const X509Ptr testCa = ReadCertificateFile(DefaultFixtureSettings().issuingCaCertificate);
  // The room's zero padding follows the DER, as the checker hands it over.
  std::vector<std::uint8_t> padded = contents;
  padded.resize(kContentsRoom, 0);
  const unsigned char* cursor = padded.data();
  CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &cursor, static_cast<long>(padded.size())));
  if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) return check;
  CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
  if (signer == nullptr) return check;
  ASN1_OCTET_STRING* keyId = nullptr;
  X509_NAME* issuer = nullptr;
  ASN1_INTEGER* serial = nullptr;
  CMS_SignerInfo_get0_signer_id(signer, &keyId, &issuer, &serial);
  check.identifiedByKeyId = keyId != nullptr;

  CertificatesPtr certificates(CMS_get1_certs(cms.get()));
  X509* certificate = nullptr;
  for (int i = 0; certificates && i < sk_X509_num(certificates.get()); ++i) {
    if (CMS_SignerInfo_cert_cmp(signer, sk_X509_value(certificates.get(), i)) == 0) {
      certificate = sk_X509_value(certificates.get(), i);
      break;
    }
  }
  if (certificate == nullptr) return check;
  CMS_SignerInfo_set1_signer_cert(signer, certificate);
  check.signerVerifies = CMS_SignerInfo_verify(signer) == 1;
  check.namedByTestCa = X509_check_issued(testCa.get(), certificate) == X509_V_OK;
  check.issuedByTestCa =
      check.namedByTestCa && X509_verify(certificate, X509_get0_pubkey(testCa.get())) == 1;

  const int at = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_messageDigest, -1);
  if (at >= 0) {
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(signer, at), 0);
    check.messageDigest = OctetsOf(value->value.octet_string);
  }
  check.signatureValueHash = Sha256(OctetsOf(CMS_SignerInfo_get0_signature(signer)));
  const int tokenAt = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
  if (tokenAt >= 0) {
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, tokenAt), 0);
    const unsigned char* der = value->value.sequence->data;
    Pkcs7Ptr token(d2i_PKCS7(nullptr, &der, value->value.sequence->length));
    TstInfoPtr info(token ? PKCS7_to_TS_TST_INFO(token.get()) : nullptr);
    if (info) {
      check.tokenImprint =
          OctetsOf(TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info.get())));
      ASN1_TIME* generated = const_cast<ASN1_GENERALIZEDTIME*>(TS_TST_INFO_get_time(info.get()));
      struct tm time = {};
      ASN1_TIME_to_tm(generated, &time);
      check.tokenSeconds = static_cast<long>(timegm(&time));
    }
  }
  return check;
}

struct SignerCase {
  const char* variant;
  bool issuedByTestCa;
  bool identifiedByKeyId;
  bool digestMatches;  // messageDigest is the SHA-256 of the ranges around Contents
};

class SignerCases : public ::testing::TestWithParam<SignerCase> {};

TEST_P(SignerCases, VerifiesAsThePluginChecksIt) {
  const SignerCase& expected = GetParam();
  const WrittenFixture& written = Fixture(expected.variant);
  const Variant& variant = *FindVariant(expected.variant);
  const std::string file = ReadWholeFile(written.path);
  for (std::size_t i = 0; i < written.signatures.size(); ++i) {
    const WrittenSignature& signature = written.signatures[i];
    SCOPED_TRACE(signature.fieldName);
    const SignerCheck check = CheckSigner(signature.cms);
    EXPECT_TRUE(check.signerVerifies);
    EXPECT_EQ(check.issuedByTestCa, expected.issuedByTestCa);
    EXPECT_EQ(check.identifiedByKeyId, expected.identifiedByKeyId);
    const std::vector<std::int64_t> around = {
        0, static_cast<std::int64_t>(signature.contentsStart),
        static_cast<std::int64_t>(signature.contentsEnd),
        static_cast<std::int64_t>(file.find("%%EOF\n", signature.contentsEnd) + 6 -
                                  signature.contentsEnd)};
    EXPECT_EQ(check.messageDigest == Sha256(SignedBytes(file, around)), expected.digestMatches);
    EXPECT_EQ(check.tokenImprint, check.signatureValueHash) << "the token stamps the signature";
    EXPECT_EQ(check.tokenSeconds, variant.signatures[i].tokenSeconds);
  }
}

const SignerCase kSignerCases[] = {
    {"valid", true, false, true},
    {"expired", true, false, true},
    {"exempt", true, false, true},
    {"tampered", true, false, false},
    {"other-issuer", false, false, true},
    {"impostor-issuer", false, false, true},
    {"org-mismatch", true, true, true},
    {"two-fields", true, false, true},
    {"nested-kids", true, false, true},
    {"kids-cycle", true, false, true},
    // Signed over the ranges around Contents, whatever ByteRange says.
    {"odd-byterange", true, false, true},
    {"range-past-eof", true, false, true},
    {"subfilter-refused", true, false, true},
    {"korean-texts", true, false, true},
};

std::string CaseName(const ::testing::TestParamInfo<SignerCase>& info) {
  std::string name = info.param.variant;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(PdfFixtures, SignerCases, ::testing::ValuesIn(kSignerCases), CaseName);

TEST(PdfFixtureSigners, EveryVariantWithContentsHasASignerCase) {
  for (const Variant& variant : Variants()) {
    bool listed = false;
    for (const SignerCase& row : kSignerCases) listed |= variant.name == row.variant;
    EXPECT_EQ(listed, variant.signatures.front().withContents) << variant.name;
  }
  EXPECT_TRUE(Fixture("no-contents").signatures.at(0).cms.empty());
}

// The impostor's signer certificate passes the issuing check by name, key
// identifiers and key type; only the test CA's signature on it is missing.
TEST(PdfFixtureSigners, TheImpostorsSignerLacksOnlyTheTestCasSignature) {
  const SignerCheck check = CheckSigner(Fixture("impostor-issuer").signatures.at(0).cms);
  EXPECT_TRUE(check.signerVerifies);
  EXPECT_TRUE(check.namedByTestCa);
  EXPECT_FALSE(check.issuedByTestCa);
}

// The name that the plug-in's contents reader keeps for the signer, which
// the organization test reads.
TEST(PdfFixtureSigners, ReaderKeepsTheIssuerNameTheSignerInformationCarries) {
  const struct {
    const char* variant;
    const char* organization;
    const char* unit;
  } kCases[] = {
      {"valid", "Veltrum", "Test Issuing CA"},
      {"other-issuer", "Veltrum", "Other Issuing CA"},
      {"impostor-issuer", "Veltrum", "Test Issuing CA"},
      {"org-mismatch", "", ""},  // subject key identifier: no name carried
  };
  for (const auto& expected : kCases) {
    SCOPED_TRACE(expected.variant);
    std::vector<std::uint8_t> contents = Fixture(expected.variant).signatures.at(0).cms;
    contents.resize(kContentsRoom, 0);
    ReadSignatureContents(contents.data(), static_cast<std::int32_t>(contents.size()));
    EXPECT_STREQ(gSignerInfo.subject.organization, expected.organization);
    EXPECT_STREQ(gSignerInfo.subject.organizationalUnit, expected.unit);
    EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256");
    EXPECT_EQ(std::memcmp(gTimestampInfo.hashAlgorithmName, "SHA 256", 8), 0);
  }
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
