// Detached signatures over caller content (fixtures/cms), verified with
// OpenSSL's own CMS_verify against the content.
#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>

#include "fixtures/cms/certificates.h"
#include "fixtures/cms/detached_signature.h"
#include "fixtures/cms/openssl_owners.h"

namespace vl::fixtures {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TestSigner {
  KeyPtr caKey = MakeEcKey();
  X509Ptr ca = MakeCertificate({{NID_commonName, V_ASN1_UTF8STRING, "Detached Test CA"}},
                               caKey.get(), nullptr, nullptr, 1, CertificateRole::kAuthority);
  KeyPtr key = MakeEcKey();
  X509Ptr certificate =
      MakeCertificate({{NID_organizationName, V_ASN1_UTF8STRING, "Detached Test"}}, key.get(),
                      ca.get(), caKey.get(), 2, CertificateRole::kSigner);
  KeyPtr tsaKey = MakeEcKey();
  X509Ptr tsa = MakeCertificate({{NID_commonName, V_ASN1_UTF8STRING, "Detached Test TSA"}},
                                tsaKey.get(), ca.get(), caKey.get(), 3,
                                CertificateRole::kTimestamping);
};

const TestSigner& Signer() {
  static const TestSigner signer;
  return signer;
}

CmsPtr Parse(const Bytes& der) {
  const unsigned char* cursor = der.data();
  return CmsPtr(d2i_CMS_ContentInfo(nullptr, &cursor, static_cast<long>(der.size())));
}

bool VerifiesOver(const Bytes& der, const Bytes& content) {
  CmsPtr cms = Parse(der);
  BioPtr data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
  return cms && CMS_verify(cms.get(), nullptr, nullptr, data.get(), nullptr,
                           CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
}

TEST(DetachedSignature, VerifiesOverTheStreamedContentOnly) {
  Bytes content(100000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
  const TestSigner& s = Signer();
  const TimestampAuthority authority{s.tsaKey.get(), s.tsa.get(), {s.ca.get()}};
  for (bool byKeyId : {false, true}) {
    SCOPED_TRACE(byKeyId ? "subject key identifier" : "issuer and serial number");
    SignerCredentials credentials{s.key.get(), s.certificate.get(), {s.ca.get()}, byKeyId};
    DetachedSignatureOptions options;
    options.authority = &authority;
    // Odd-sized pieces, as a file reader over byte ranges delivers them.
    std::size_t position = 0;
    const Bytes streamed = SignContent(
        credentials,
        [&](std::uint8_t* out, std::size_t size) {
          const std::size_t n = std::min<std::size_t>({size, 777, content.size() - position});
          std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(position), n, out);
          position += n;
          return n;
        },
        options);
    EXPECT_TRUE(VerifiesOver(streamed, content));
    EXPECT_TRUE(VerifiesOver(SignContent(credentials, content, options), content));
    Bytes changed = content;
    changed[5000] ^= 1;
    EXPECT_FALSE(VerifiesOver(streamed, changed));

    CmsPtr cms = Parse(streamed);
    ASSERT_TRUE(cms);
    EXPECT_TRUE(CMS_is_detached(cms.get()));
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
    ASN1_OCTET_STRING* keyId = nullptr;
    X509_NAME* issuer = nullptr;
    ASN1_INTEGER* serial = nullptr;
    ASSERT_EQ(CMS_SignerInfo_get0_signer_id(signer, &keyId, &issuer, &serial), 1);
    EXPECT_EQ(keyId != nullptr, byKeyId);
    EXPECT_EQ(issuer != nullptr, !byKeyId);

    const int at = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_signingTime, -1);
    ASSERT_GE(at, 0);
    const ASN1_TYPE* time = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(signer, at), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(time->value.utctime->data)),
              "240715003000Z");
    EXPECT_GE(CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1), 0);

    CertificatesPtr certificates(CMS_get1_certs(cms.get()));
    ASSERT_TRUE(certificates);
    EXPECT_EQ(sk_X509_num(certificates.get()), 2) << "the signer and its chain";
  }
}

TEST(DetachedSignature, AReadersFailureReachesTheCaller) {
  const TestSigner& s = Signer();
  SignerCredentials credentials{s.key.get(), s.certificate.get(), {}, false};
  int calls = 0;
  try {
    SignContent(credentials, [&](std::uint8_t* out, std::size_t size) -> std::size_t {
      if (++calls > 3) throw std::runtime_error("the file went away");
      std::fill_n(out, size, 0x20);
      return size;
    });
    ADD_FAILURE() << "signed content that could not be read";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the file went away");
  }
  EXPECT_EQ(calls, 4) << "no read after the failure";
}

TEST(DetachedSignature, WithoutAnAuthorityTheBuiltInTestTsaStamps) {
  const TestSigner& s = Signer();
  SignerCredentials credentials{s.key.get(), s.certificate.get(), {}, false};
  const Bytes content = {'a', 'b', 'c'};
  const Bytes der = SignContent(credentials, content);
  EXPECT_TRUE(VerifiesOver(der, content));
  CmsPtr cms = Parse(der);
  CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
  EXPECT_GE(CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1), 0);
  EXPECT_THROW(SignContent(SignerCredentials{}, content), std::runtime_error);
}

}  // namespace
}  // namespace vl::fixtures
