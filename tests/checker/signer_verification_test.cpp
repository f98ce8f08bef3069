// VerifySigner over signed data made with OpenSSL: signers of the test
// issuing CA, of an impostor with its name and of another CA; signed data
// that lacks parts or was changed after signing.
#include <gtest/gtest.h>

#include <openssl/cms.h>
#include <openssl/x509v3.h>

#include <functional>
#include <string>

#include "checker/signer_verification.h"
#include "fixtures/cms/cms_fixtures.h"
#include "host/settings.h"
#include "tests/checker/signer_material.h"

namespace vl::testing {
namespace {

bool Verify(const Bytes& bytes) { return VerifySigner(bytes.data(), static_cast<std::int32_t>(bytes.size())); }

Bytes WithZeros(Bytes bytes, std::size_t zeros) {
  bytes.resize(bytes.size() + zeros, 0);
  return bytes;
}

class SignerVerificationTest : public ::testing::Test {
 protected:
  void SetUp() override { SetIssuingCertificate(PemOf(TestIssuingCa().certificate.get())); }
  void TearDown() override { RestoreBuiltInSettings(); }
};

struct Case {
  const char* why;
  std::function<Bytes()> contents;
  bool verified;
};

TEST_F(SignerVerificationTest, JudgesTheFirstSignerAndItsIssuer) {
  const Signer good = MakeSigner(TestIssuingCa(), "Veltrum");
  const Signer otherIssuer = MakeSigner(OtherCa(), "Veltrum");
  const Signer impostor = MakeSigner(ImpostorCa(), "Veltrum", false);
  const Signer rsaImpostor = MakeSigner(RsaImpostorCa(), "Veltrum", false);
  ASSERT_EQ(X509_check_issued(TestIssuingCa().certificate.get(), rsaImpostor.certificate.get()), X509_V_OK)
      << "only the signature check can refuse the RSA impostor's signer";

  const Case cases[] = {
      {"a signer of the issuing CA", [&] { return MakeSignedData(good); }, true},
      {"padding after the signed data is not read", [&] { return WithZeros(MakeSignedData(good), 6000); }, true},
      {"the certificates field lacks the signer's certificate",
       [&] { return MakeSignedData(good, {false, true, false, nullptr}); }, false},
      {"signed attributes changed after signing", [&] { return MakeSignedData(good, {true, true, true, nullptr}); },
       false},
      {"no signed attributes", [&] { return MakeSignedData(good, {true, false, false, nullptr}); }, false},
      {"a signer of another CA", [&] { return MakeSignedData(otherIssuer); }, false},
      {"the issuer's name, another key", [&] { return MakeSignedData(impostor); }, false},
      {"the issuer's name and key type, another key: only the signature check refuses it",
       [&] { return MakeSignedData(rsaImpostor); }, false},
      {"enveloped data", [&] { return MakeEnvelopedData(good); }, false},
      {"a signature of the CMS fixture tool's own CA", [] { return fixtures::MakeSignature({}); }, false},
      {"not DER", [] { return Bytes{'n', 'o', 't', ' ', 'D', 'E', 'R'}; }, false},
      {"a raw signature value", [] { return Bytes(256, 0x5a); }, false},
      {"truncated signed data", [&] {
         Bytes bytes = MakeSignedData(good);
         bytes.resize(bytes.size() / 2);
         return bytes;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Verify(c.contents()), c.verified);
  }
}

// Whether the first signer information of `contents`, in the order of the
// encoding, names `certificate`.
bool FirstSignerIs(const Bytes& contents, X509* certificate) {
  const unsigned char* cursor = contents.data();
  fixtures::Owned<CMS_ContentInfo, CMS_ContentInfo_free> cms(
      d2i_CMS_ContentInfo(nullptr, &cursor, static_cast<long>(contents.size())));
  return cms && CMS_SignerInfo_cert_cmp(sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0), certificate) == 0;
}

// DER sorts the signer informations by their encoding, so the first is the
// shorter one here: the signer of the CA with the shorter name.
TEST_F(SignerVerificationTest, TwoSignersAreJudgedByTheFirstInTheEncoding) {
  const Signer good = MakeSigner(TestIssuingCa(), "Veltrum");
  const Signer shortName = MakeSigner(OtherCa(), "Veltrum");
  const Signer longName = MakeSigner(LongNameCa(), "Veltrum");

  const Bytes goodFirst = MakeSignedData(longName, {true, true, false, &good});
  ASSERT_TRUE(FirstSignerIs(goodFirst, good.certificate.get()));
  EXPECT_TRUE(Verify(goodFirst)) << "the second signer of another CA is not looked at";

  const Bytes otherFirst = MakeSignedData(good, {true, true, false, &shortName});
  ASSERT_TRUE(FirstSignerIs(otherFirst, shortName.certificate.get()));
  EXPECT_FALSE(Verify(otherFirst)) << "the first signer is of another CA";
}

TEST_F(SignerVerificationTest, NeedsAnIssuingCertificateInEitherEncoding) {
  const Signer good = MakeSigner(TestIssuingCa(), "Veltrum");
  const Bytes contents = MakeSignedData(good);

  SetIssuingCertificate(DerOf(TestIssuingCa().certificate.get()));
  EXPECT_TRUE(Verify(contents)) << "a DER issuing certificate";
  SetIssuingCertificate({});
  EXPECT_FALSE(Verify(contents)) << "no issuing certificate";
  SetIssuingCertificate({'j', 'u', 'n', 'k'});
  EXPECT_FALSE(Verify(contents)) << "an issuing certificate that cannot be read";
  SetIssuingCertificate(PemOf(OtherCa().certificate.get()));
  EXPECT_FALSE(Verify(contents)) << "another issuing certificate";
}

TEST_F(SignerVerificationTest, RefusesEmptyInput) {
  EXPECT_FALSE(VerifySigner(nullptr, 0));
  const Bytes contents = MakeSignedData(MakeSigner(TestIssuingCa(), "Veltrum"));
  EXPECT_FALSE(VerifySigner(contents.data(), 0));
  EXPECT_FALSE(VerifySigner(contents.data(), -5));
}

TEST(BuiltInTestSettings, TrustTheTestIssuingCa) {
  RestoreBuiltInSettings();
  const Bytes contents = MakeSignedData(MakeSigner(TestIssuingCa(), "Veltrum"));
  EXPECT_TRUE(Verify(contents));
  EXPECT_EQ(GetExpectedOrganization(), "Veltrum");
}

}  // namespace
}  // namespace vl::testing
