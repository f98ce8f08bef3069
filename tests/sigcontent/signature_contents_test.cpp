// The contents walk over hand-made inputs: the cases that real signatures do
// not show, and the rules that steer the walk.
#include "sigcontent/signature_contents.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_code_page.h"
#include "sigcontent/signature_info.h"
#include "tests/sigcontent/der_builder.h"
#include "tests/sigcontent/record_checks.h"

namespace vl {
namespace {

using namespace test;

const Bytes kIssuer = Name({{oid::kCountry, Printable("KR")},
                            {oid::kState, Printable("Seoul")},
                            {oid::kLocality, Printable("Jung-gu")},
                            {oid::kOrganization, Printable("Veltrum Test")},
                            {oid::kUnit, Printable("Test Certification")},
                            {oid::kCommonName, Printable("Veltrum Test CA")},
                            {oid::kEmail, Ia5("ca@example.test")}});
const Bytes kTsaIssuer = Name({{oid::kOrganization, Printable("TSA Issuer")}});

// Stand-ins for certificates: a name inside, so that a walk into them shows.
Bytes CertificatesWithName(const std::string& organization, const std::string& unit) {
  return Ctx(0, {Seq({Seq({Integer(2), Name({{oid::kOrganization, Printable(organization)},
                                             {oid::kUnit, Printable(unit)}})})})});
}
const Bytes kCertificates = CertificatesWithName("In Certificate", "Certificate Unit");
const Bytes kTokenCertificates = CertificatesWithName("In Token Certificate", "Token Unit");

const Bytes kSignerDigest = Repeat(0xAB, 32);
const Bytes kTokenDigest = Repeat(0xCD, 32);

Bytes TstInfo(std::uint64_t serial = 77) {
  return Seq({Integer(1), Oid("1.2.3.4.1"),
              Seq({Algorithm(oid::kSha256), Octets(Repeat(0x11, 32))}), Integer(serial),
              GeneralizedTime("20250615123456Z")});
}

Bytes Token(const Bytes& certificates = kTokenCertificates,
            const std::string& digest = oid::kSha256) {
  return TimestampToken(TstInfo(), certificates,
                        SignerInfo(kTsaIssuer, digest, SignedAttributes(kTokenDigest)));
}

Bytes Signer(const Bytes& unsignedAttributes = UnsignedAttributes(Token()),
             const std::string& digest = oid::kSha256, const Bytes& issuer = kIssuer) {
  return SignerInfo(issuer, digest, SignedAttributes(kSignerDigest), unsignedAttributes);
}

Bytes Signature(const Bytes& certificates = kCertificates, const Bytes& signer = Signer()) {
  return ContentInfo(SignedData(oid::kSha256, certificates, {signer}));
}

// The content of a DER element that the builder made: its header skipped.
Bytes ContentOf(const Bytes& element) {
  std::size_t header = 2;
  if (element[1] & 0x80) header += element[1] & 0x7F;
  return Bytes(element.begin() + static_cast<std::ptrdiff_t>(header), element.end());
}

void Read(const Bytes& bytes) {
  ReadSignatureContents(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

class SignatureContentsTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetAnsiCodePage(1252); }
};

TEST_F(SignatureContentsTest, ReadsADetachedSignatureWithItsToken) {
  Read(Signature());

  EXPECT_STREQ(gSignerInfo.subject.country, "KR");
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
  EXPECT_STREQ(gSignerInfo.subject.organizationalUnit, "Test Certification");
  EXPECT_STREQ(gSignerInfo.subject.commonName, "Veltrum Test CA");
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256");
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_EQ(Certificates(gSignerInfo), ContentOf(kCertificates));

  EXPECT_STREQ(gTokenInfo.subject.organization, "TSA Issuer");
  EXPECT_STREQ(gTokenInfo.digestAlgorithmName, "SHA 256");
  EXPECT_EQ(Prefix(gTokenInfo.messageDigest, 32), kTokenDigest);
  EXPECT_EQ(Certificates(gTokenInfo), ContentOf(kTokenCertificates));

  EXPECT_EQ(gTimestampInfo.version, 1);
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);
  EXPECT_STREQ(gTimestampInfo.generationTime, "20250615123456Z");
  EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, "SHA 256");
}

TEST_F(SignatureContentsTest, ClearsTheRecordsOfTheLastReading) {
  Read(Signature());
  ASSERT_FALSE(RecordsAreZero());
  ReadSignatureContents(nullptr, 0);
  EXPECT_TRUE(RecordsAreZero());
}

TEST_F(SignatureContentsTest, InputsThatReadNothing) {
  const Bytes signature = Signature();
  Bytes primitiveOuter = signature;
  primitiveOuter[0] = 0x10;
  Bytes berWithoutEnd = Indefinite(0x30, {Oid(oid::kSignedData), Ctx(0, {Seq({})})});
  berWithoutEnd.resize(berWithoutEnd.size() - 2);
  const struct {
    const char* why;
    Bytes bytes;
    std::int32_t length;  // -1: the whole
  } cases[] = {
      {"empty buffer", {}, -1},
      {"given length 0", signature, 0},
      {"negative length", signature, -5},
      {"begins with a SET", Set({Oid(oid::kSignedData), Ctx(0, {Seq({})})}), -1},
      {"outer SEQUENCE marked primitive", primitiveOuter, -1},
      {"outer SEQUENCE longer than the buffer", signature,
       static_cast<std::int32_t>(signature.size()) - 1},
      {"header cut off", {0x30}, -1},
      {"indefinite outer SEQUENCE without its end", berWithoutEnd, -1},
      {"values before the first signedData", Seq({Name({{oid::kOrganization, Printable("Early")}}),
                                                   Oid(oid::kMessageDigest),
                                                   Octets(kSignerDigest)}),
       -1},
  };
  for (const auto& c : cases) {
    Read(signature);
    const std::int32_t length =
        c.length == -1 ? static_cast<std::int32_t>(c.bytes.size()) : c.length;
    ReadSignatureContents(c.bytes.empty() ? nullptr : c.bytes.data(), length);
    EXPECT_TRUE(RecordsAreZero()) << c.why;
  }
}

TEST_F(SignatureContentsTest, ReadsUpToTheExactEndOfTheOuterSequence) {
  // The outer SEQUENCE's last element is a name text; what follows the
  // SEQUENCE, padding or not, is never read.
  const Bytes contents =
      Seq({Oid(oid::kSignedData), Ctx(0, {Set({Seq({Oid(oid::kOrganization), Printable("Last")})})})});
  const Bytes after = Seq({Oid(oid::kOrganization), Printable("After")});
  Read(Cat({contents, after}));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Last");
  Read(Cat({contents, Repeat(0x00, 512)}));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Last");
}

TEST_F(SignatureContentsTest, ReadsIndefiniteLengthsAsNssWritesThem) {
  const Bytes ber =
      Indefinite(0x30, {Oid(oid::kSignedData),
                        Indefinite(0xA0, {Indefinite(0x30, {Integer(1), Set({Algorithm(oid::kSha256)}),
                                                            Indefinite(0x30, {Oid(oid::kData)}),
                                                            kCertificates, Set({Signer()})})})});
  const Bytes trailer = Seq({Oid(oid::kOrganization), Printable("After")});
  Read(Cat({ber, Repeat(0x00, 64)}));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_EQ(Certificates(gSignerInfo), ContentOf(kCertificates));
  EXPECT_EQ(Certificates(gTokenInfo), ContentOf(kTokenCertificates));
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);

  // The walk ends at the outer SEQUENCE's own end-of-contents.
  Read(Cat({ber, trailer}));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
}

// What BER streaming writes in the indefinite form and the walk keeps whole
// or hands to a sub-walk: the certificates, the signed attributes and the
// token's encapsulated TSTInfo (an OCTET STRING in pieces inside its [0]).
TEST_F(SignatureContentsTest, MeasuresIndefiniteElementsThatItKeepsOrHandsOn) {
  const Bytes certificateInside = Seq({Seq({Integer(2), Name({{oid::kOrganization, Printable("In Certificate")}})})});
  const Bytes certificates = Indefinite(0xA0, {certificateInside});
  const Bytes tokenCertificates = Indefinite(0xA0, {certificateInside, certificateInside});
  const Bytes tokenSigned = Indefinite(0xA0, {Attribute(oid::kContentType, {Oid(oid::kTstInfo)}),
                                              Attribute(oid::kMessageDigest, {Octets(kTokenDigest)})});
  const Bytes token = Indefinite(
      0x30, {Oid(oid::kSignedData),
             Indefinite(0xA0, {Indefinite(
                                  0x30, {Integer(3), Set({Algorithm(oid::kSha256)}),
                                         Indefinite(0x30, {Oid(oid::kTstInfo),
                                                           Indefinite(0xA0, {Indefinite(0x24, {Octets(TstInfo())})})}),
                                         tokenCertificates,
                                         Set({SignerInfo(kTsaIssuer, oid::kSha256, tokenSigned)})})})});
  const Bytes signedAttributes = Indefinite(0xA0, {Attribute(oid::kMessageDigest, {Octets(kSignerDigest)})});
  const Bytes signer = SignerInfo(kIssuer, oid::kSha256, signedAttributes, UnsignedAttributes(token));
  Read(ContentInfo(SignedData(oid::kSha256, certificates, {signer})));

  // Content up to the end-of-contents, without it.
  const Bytes kept(certificates.begin() + 2, certificates.end() - 2);
  EXPECT_EQ(Certificates(gSignerInfo), kept);
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test") << "the certificates are stepped over";
  EXPECT_EQ(Certificates(gTokenInfo), Bytes(tokenCertificates.begin() + 2, tokenCertificates.end() - 2));
  EXPECT_EQ(Prefix(gTokenInfo.messageDigest, 32), kTokenDigest);
  EXPECT_STREQ(gTokenInfo.subject.organization, "TSA Issuer");
  EXPECT_EQ(gTimestampInfo.version, 1);
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);
  EXPECT_STREQ(gTimestampInfo.policyIdentifier, "1.2.3.4.1");
  EXPECT_STREQ(gTimestampInfo.generationTime, "20250615123456Z");
  EXPECT_EQ(Prefix(gTimestampInfo.hashedMessage, 32), Repeat(0x11, 32));

  // Without its end-of-contents such an element ends the walk where it stands.
  const Bytes endless = Bytes(certificates.begin(), certificates.end() - 2);
  Read(ContentInfo(SignedData(oid::kSha256, endless, {signer})));
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256");
  EXPECT_EQ(gSignerInfo.certificatesLength, 0u);
  EXPECT_TRUE(IsZero(gSignerInfo.subject));
  EXPECT_TRUE(IsZero(gTimestampInfo));
}

TEST_F(SignatureContentsTest, EncapsulatedContentIsTakenForTheCertificatesField) {
  // The eContent's [0] is the first context-specific element of the signer's
  // signed data, so it fills the certificates field; the real certificates
  // are then walked, and the issuer name overwrites the fields it has.
  const Bytes eContent = Ctx(0, {Octets(Text("content"))});
  const Bytes issuerWithoutUnit = Name({{oid::kOrganization, Printable("Veltrum Test")}});
  Read(ContentInfo(SignedData(oid::kSha256, kCertificates,
                              {Signer(UnsignedAttributes(Token()), oid::kSha256, issuerWithoutUnit)},
                              Seq({Oid(oid::kData), eContent}))));
  EXPECT_EQ(Certificates(gSignerInfo), ContentOf(eContent));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
  EXPECT_STREQ(gSignerInfo.subject.organizationalUnit, "Certificate Unit");
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);
}

TEST_F(SignatureContentsTest, WithoutCertificatesTheUnsignedAttributesAreTakenForThem) {
  const Bytes unsignedAttributes = UnsignedAttributes(Token());
  Read(Signature(/*certificates=*/{}, Signer(unsignedAttributes)));
  EXPECT_EQ(Certificates(gSignerInfo), ContentOf(unsignedAttributes));
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_TRUE(IsZero(gTokenInfo));
  EXPECT_TRUE(IsZero(gTimestampInfo));
}

TEST_F(SignatureContentsTest, SignerCertificatesTooLargeToKeepDoNotHideTheToken) {
  const Bytes huge = Ctx(0, {Seq({Octets(Repeat(0x01, kCertificatesWidth))})});
  Read(Signature(huge));
  EXPECT_EQ(gSignerInfo.certificatesLength, 0u);
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_EQ(Certificates(gTokenInfo), ContentOf(kTokenCertificates));
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);
}

TEST_F(SignatureContentsTest, TokenCertificatesAreKeptWholeBeyond2048Bytes) {
  const Bytes chain = Ctx(0, {Seq({Octets(Repeat(0x01, 3000))}), Seq({Octets(Repeat(0x02, 3000))})});
  Read(Signature(kCertificates, Signer(UnsignedAttributes(Token(chain)))));
  EXPECT_EQ(Certificates(gTokenInfo), ContentOf(chain));
}

TEST_F(SignatureContentsTest, SignerDigestAlgorithmOutsideTheTable) {
  // Mode 1: the signed attributes are walked by the contents walk, whose
  // messageDigest row still keeps the digest.
  Read(Signature(kCertificates, Signer(UnsignedAttributes(Token()), oid::kSha384)));
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256") << "from the digestAlgorithms set";
  EXPECT_EQ(gTimestampInfo.serialNumber, 77);

  // Mode 2: the certificates rule takes the token signer's signed attributes,
  // which change nothing, the token's certificates being held already.
  Read(Signature(kCertificates, Signer(UnsignedAttributes(Token(kTokenCertificates, oid::kSha384)))));
  EXPECT_EQ(Prefix(gTokenInfo.messageDigest, 32), Repeat(0x00, 32));
  EXPECT_EQ(Certificates(gTokenInfo), ContentOf(kTokenCertificates));
}

TEST_F(SignatureContentsTest, SecondSignerInfoAfterTheTokenIsReadIntoTheTokenRecord) {
  const Bytes second = SignerInfo(Name({{oid::kOrganization, Printable("Second Issuer")}}),
                                  oid::kSha512, SignedAttributes(Repeat(0xEE, 64)));
  Read(ContentInfo(SignedData(oid::kSha256, kCertificates, {Signer(), second})));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256");
  EXPECT_STREQ(gTokenInfo.subject.organization, "Second Issuer");
  EXPECT_STREQ(gTokenInfo.digestAlgorithmName, "SHA 512");
  EXPECT_EQ(Prefix(gTokenInfo.messageDigest, 32), kTokenDigest) << "the first one stays";
}

TEST_F(SignatureContentsTest, LaterDigestAlgorithmOfTheSameRecordWins) {
  Read(ContentInfo(Seq({Integer(1), Set({Algorithm(oid::kSha512)}), Seq({Oid(oid::kData)}),
                        kCertificates, Set({Signer()})})));
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 256");
  Read(ContentInfo(Seq({Integer(1), Set({Algorithm(oid::kSha256)}), Seq({Oid(oid::kData)}),
                        kCertificates,
                        Set({Signer(UnsignedAttributes(Token()), oid::kSha512)})})));
  EXPECT_STREQ(gSignerInfo.digestAlgorithmName, "SHA 512");
}

TEST_F(SignatureContentsTest, NameValuesByType) {
  const struct {
    const char* why;
    Bytes value;
    const char* organization;
  } cases[] = {
      {"PrintableString", Printable("Printable"), "Printable"},
      {"UTF8String of 39 bytes", Utf8(std::string(39, 'u')), "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"},
      {"UTF8String of 40 bytes is not stored", Utf8(std::string(40, 'u')), "Earlier"},
      {"IA5String", Ia5("ia5 text"), "ia5 text"},
      {"IA5String with a byte of 0x80 is not stored", Ia5("caf\xE9"), "Earlier"},
      {"T61String is never stored", T61("t61"), "Earlier"},
      {"BMPString is never stored", Bmp(u"bmp"), "Earlier"},
  };
  for (const auto& c : cases) {
    const Bytes issuer = Name({{oid::kOrganization, Printable("Earlier")},
                               {oid::kOrganization, c.value}});
    Read(Signature(kCertificates, Signer(UnsignedAttributes(Token()), oid::kSha256, issuer)));
    EXPECT_STREQ(gSignerInfo.subject.organization, c.organization) << c.why;
  }
}

TEST_F(SignatureContentsTest, OnlyUniversalStringsReachTheStores) {
  // A context-specific primitive after messageDigest (as a subjectKeyIdentifier
  // signer identifier would stand) is stepped over; the OCTET STRING is kept.
  Read(ContentInfo(SignedData(
      oid::kSha256, kCertificates,
      {Seq({Integer(3), CtxPrimitive(0, Repeat(0x99, 20)), Algorithm(oid::kSha384),
            Oid(oid::kMessageDigest), CtxPrimitive(0, Repeat(0x77, 32)), Octets(kSignerDigest)})})));
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
}

TEST_F(SignatureContentsTest, SignedAttributesKeepTheFirstMessageDigest) {
  const Bytes signedAttributes =
      Ctx(0, {Attribute(oid::kMessageDigest, {Octets(kSignerDigest)}),
              Attribute(oid::kSigningTime, {UtcTime("250615123456Z")}),
              Attribute(oid::kMessageDigest, {Octets(Repeat(0x22, 32))})});
  Read(Signature(kCertificates, SignerInfo(kIssuer, oid::kSha256, signedAttributes)));
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
}

TEST_F(SignatureContentsTest, MalformedInnerHeaderKeepsWhatWasStored) {
  // The signature value's length runs past the outer content: the walk stops
  // there, after the issuer name and the signed attributes.
  const Bytes signer = Seq({Integer(1), Seq({kIssuer, Integer(1)}), Algorithm(oid::kSha256),
                            SignedAttributes(kSignerDigest), Algorithm(oid::kRsa),
                            Bytes{0x04, 0x7F, 0x01, 0x02}});
  Read(Signature(kCertificates, signer));
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");
  EXPECT_EQ(Prefix(gSignerInfo.messageDigest, 32), kSignerDigest);
}

}  // namespace
}  // namespace vl
