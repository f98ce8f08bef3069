// The reader over real signatures made by OpenSSL, compared with what
// OpenSSL's own decoder finds in the same bytes.
#include <gtest/gtest.h>

#include <iconv.h>
#include <openssl/cms.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/cms/cms_fixtures.h"
#include "fixtures/cms/openssl_owners.h"
#include "platform/ansi_code_page.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"
#include "tests/sigcontent/record_checks.h"

namespace vl::fixtures {
void PrintTo(const NamedFixture& fixture, std::ostream* out) { *out << fixture.name; }
}  // namespace vl::fixtures

namespace vl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using fixtures::CertificatesPtr;
using fixtures::CmsPtr;
using Pkcs7Ptr = fixtures::Owned<PKCS7, PKCS7_free>;
using TstInfoPtr = fixtures::Owned<TS_TST_INFO, TS_TST_INFO_free>;
using OctetStringPtr = fixtures::Owned<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>;

// The reader's records are compared in code page 949, where the Korean
// fixture's names can be held.
constexpr std::uint32_t kCodePage = 949;

std::string ToCodePage949(const std::string& utf8) {
  iconv_t converter = iconv_open("CP949", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(converter, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) return "<not in code page 949>";
  out.resize(out.size() - outLeft);
  return out;
}

struct SubjectText {
  std::string country, organization, unit, commonName;
};

// The last text of each type, in the ANSI form the reader keeps.
void AddName(SubjectText& subject, const X509_NAME* name) {
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(entry);
    std::string text(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                     static_cast<std::size_t>(ASN1_STRING_length(value)));
    if (ASN1_STRING_type(value) == V_ASN1_UTF8STRING) text = ToCodePage949(text);
    switch (OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry))) {
      case NID_countryName: subject.country = text; break;
      case NID_organizationName: subject.organization = text; break;
      case NID_organizationalUnitName: subject.unit = text; break;
      case NID_commonName: subject.commonName = text; break;
      default: break;
    }
  }
}

void UpdateDigestName(std::string& name, const X509_ALGOR* algorithm) {
  const ASN1_OBJECT* object = nullptr;
  X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
  const int nid = OBJ_obj2nid(object);
  if (nid == NID_sha256) name = "SHA 256";
  if (nid == NID_sha512) name = "SHA 512";
}

Bytes BytesOf(const ASN1_STRING* value) {
  const unsigned char* data = ASN1_STRING_get0_data(value);
  return Bytes(data, data + ASN1_STRING_length(value));
}

template <typename T, typename Encode>
Bytes Der(T* object, Encode encode) {
  unsigned char* der = nullptr;
  const int length = encode(object, &der);
  Bytes bytes(der, der + (length > 0 ? length : 0));
  OPENSSL_free(der);
  return bytes;
}

Bytes Concatenated(STACK_OF(X509) * certificates) {
  Bytes out;
  for (int i = 0; i < sk_X509_num(certificates); ++i) {
    const Bytes der = Der(sk_X509_value(certificates, i), i2d_X509);
    out.insert(out.end(), der.begin(), der.end());
  }
  return out;
}

struct ExpectedSignedData {
  SubjectText subject;
  std::string digestName;
  Bytes messageDigest;
  Bytes certificates;
  // With an encapsulated content, the eContent's [0] comes first and fills
  // the certificates field: an OCTET STRING (DER, or BER in pieces) of this.
  std::optional<Bytes> encapsulatedContent;
};

struct ExpectedTimestamp {
  int version = 0;
  std::string policy, hashName, generationTime;
  Bytes hashedMessage;
  std::int64_t serial = 0;
  double accuracy = 0;
  bool ordering = false;
  SubjectText tsa;
};

struct Expected {
  ExpectedSignedData signer, token;
  ExpectedTimestamp timestamp;
};

std::int64_t Low64(const ASN1_INTEGER* value) {
  const Bytes bytes = BytesOf(value);
  std::uint64_t low = 0;
  for (std::size_t i = bytes.size() > 8 ? bytes.size() - 8 : 0; i < bytes.size(); ++i) {
    low = (low << 8) | bytes[i];
  }
  return static_cast<std::int64_t>(low);
}

ExpectedTimestamp FromTstInfo(TS_TST_INFO* info) {
  ExpectedTimestamp t;
  t.version = static_cast<int>(TS_TST_INFO_get_version(info) & 0xFF);
  char policy[128];
  OBJ_obj2txt(policy, sizeof policy, TS_TST_INFO_get_policy_id(info), 1);
  t.policy = policy;
  TS_MSG_IMPRINT* imprint = TS_TST_INFO_get_msg_imprint(info);
  UpdateDigestName(t.hashName, TS_MSG_IMPRINT_get_algo(imprint));
  t.hashedMessage = BytesOf(TS_MSG_IMPRINT_get_msg(imprint));
  t.serial = Low64(TS_TST_INFO_get_serial(info));
  const ASN1_GENERALIZEDTIME* time = TS_TST_INFO_get_time(info);
  t.generationTime.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(time)),
                          static_cast<std::size_t>(ASN1_STRING_length(time)));
  if (const TS_ACCURACY* accuracy = TS_TST_INFO_get_accuracy(info)) {
    if (const ASN1_INTEGER* s = TS_ACCURACY_get_seconds(accuracy)) t.accuracy += ASN1_INTEGER_get(s);
    if (const ASN1_INTEGER* m = TS_ACCURACY_get_millis(accuracy)) t.accuracy += ASN1_INTEGER_get(m) * 0.001;
    if (const ASN1_INTEGER* u = TS_ACCURACY_get_micros(accuracy)) t.accuracy += ASN1_INTEGER_get(u) * 0.000001;
  }
  t.ordering = TS_TST_INFO_get_ordering(info) != 0;
  if (const GENERAL_NAME* tsa = TS_TST_INFO_get_tsa(info); tsa != nullptr && tsa->type == GEN_DIRNAME) {
    AddName(t.tsa, tsa->d.directoryName);
  }
  return t;
}

void AddTokenSigner(ExpectedSignedData& token, PKCS7_SIGNER_INFO* signerInfo) {
  AddName(token.subject, signerInfo->issuer_and_serial->issuer);
  UpdateDigestName(token.digestName, signerInfo->digest_alg);
  if (token.messageDigest.empty()) {
    token.messageDigest = BytesOf(PKCS7_digest_from_attributes(signerInfo->auth_attr));
  }
}

// What the reader must keep, from OpenSSL's decoding: the signer infos in
// their encoded order fill gSignerInfo up to the one that carries the token;
// from the token on, everything goes to gTokenInfo.
Expected Oracle(const Bytes& signature) {
  const unsigned char* p = signature.data();
  CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(signature.size())));
  EXPECT_NE(cms, nullptr);
  Expected e;
  if (!cms) return e;

  if (ASN1_OCTET_STRING** content = CMS_get0_content(cms.get()); content && *content) {
    e.signer.encapsulatedContent = BytesOf(*content);
  } else {
    CertificatesPtr certificates(CMS_get1_certs(cms.get()));
    e.signer.certificates = Concatenated(certificates.get());
  }

  bool tokenMet = false;
  STACK_OF(CMS_SignerInfo)* signerInfos = CMS_get0_SignerInfos(cms.get());
  for (int i = 0; i < sk_CMS_SignerInfo_num(signerInfos); ++i) {
    CMS_SignerInfo* si = sk_CMS_SignerInfo_value(signerInfos, i);
    X509_NAME* issuer = nullptr;
    CMS_SignerInfo_get0_signer_id(si, nullptr, &issuer, nullptr);
    X509_ALGOR* digest = nullptr;
    CMS_SignerInfo_get0_algs(si, nullptr, nullptr, &digest, nullptr);
    const auto* messageDigest = static_cast<const ASN1_OCTET_STRING*>(CMS_signed_get0_data_by_OBJ(
        si, OBJ_nid2obj(NID_pkcs9_messageDigest), -3, V_ASN1_OCTET_STRING));

    ExpectedSignedData& record = tokenMet ? e.token : e.signer;
    AddName(record.subject, issuer);
    UpdateDigestName(record.digestName, digest);
    if (record.messageDigest.empty() && messageDigest) record.messageDigest = BytesOf(messageDigest);

    const int at = CMS_unsigned_get_attr_by_NID(si, NID_id_smime_aa_timeStampToken, -1);
    if (at < 0 || tokenMet) continue;
    const ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(si, at), 0);
    const unsigned char* tokenBytes = value->value.sequence->data;
    Pkcs7Ptr token(d2i_PKCS7(nullptr, &tokenBytes, value->value.sequence->length));
    EXPECT_NE(token, nullptr);
    if (!token) return e;
    tokenMet = true;
    PKCS7_SIGNED* signedData = token->d.sign;
    for (int k = 0; k < sk_X509_ALGOR_num(signedData->md_algs); ++k) {
      UpdateDigestName(e.token.digestName, sk_X509_ALGOR_value(signedData->md_algs, k));
    }
    if (signedData->cert) e.token.certificates = Concatenated(signedData->cert);
    for (int k = 0; k < sk_PKCS7_SIGNER_INFO_num(signedData->signer_info); ++k) {
      AddTokenSigner(e.token, sk_PKCS7_SIGNER_INFO_value(signedData->signer_info, k));
    }
    TstInfoPtr info(PKCS7_to_TS_TST_INFO(token.get()));
    EXPECT_NE(info, nullptr);
    if (info) e.timestamp = FromTstInfo(info.get());
  }
  return e;
}

void ExpectSubject(const CertSubject& kept, const SubjectText& expected, const char* record) {
  EXPECT_EQ(std::string(kept.country), expected.country) << record;
  EXPECT_EQ(std::string(kept.organization), expected.organization) << record;
  EXPECT_EQ(std::string(kept.organizationalUnit), expected.unit) << record;
  EXPECT_EQ(std::string(kept.commonName), expected.commonName) << record;
}

void ExpectSignedData(const SignedDataInfo& kept, const ExpectedSignedData& expected,
                      const char* record) {
  ExpectSubject(kept.subject, expected.subject, record);
  EXPECT_EQ(std::string(kept.digestAlgorithmName), expected.digestName) << record;
  Bytes digest = expected.messageDigest;
  digest.resize(kMessageDigestWidth, 0);
  EXPECT_EQ(test::Prefix(kept.messageDigest, kMessageDigestWidth), digest) << record;
  const Bytes certificates = test::Certificates(kept);
  if (!expected.encapsulatedContent) {
    EXPECT_EQ(certificates, expected.certificates) << record;
    return;
  }
  const unsigned char* p = certificates.data();
  OctetStringPtr content(d2i_ASN1_OCTET_STRING(nullptr, &p, static_cast<long>(certificates.size())));
  ASSERT_NE(content, nullptr) << record << ": the certificates field holds no OCTET STRING";
  EXPECT_EQ(BytesOf(content.get()), *expected.encapsulatedContent) << record;
  EXPECT_EQ(p, certificates.data() + certificates.size()) << record << ": the eContent's [0] content whole";
}

void ExpectTimestamp(const TimestampInfo& kept, const ExpectedTimestamp& expected) {
  EXPECT_EQ(kept.version, expected.version);
  EXPECT_EQ(std::string(kept.policyIdentifier), expected.policy);
  EXPECT_EQ(std::string(kept.hashAlgorithmName), expected.hashName);
  Bytes hashed = expected.hashedMessage;
  hashed.resize(kHashedMessageWidth, 0);
  EXPECT_EQ(test::Prefix(kept.hashedMessage, kHashedMessageWidth), hashed);
  EXPECT_EQ(kept.serialNumber, expected.serial);
  EXPECT_EQ(std::string(kept.generationTime), expected.generationTime);
  EXPECT_NEAR(kept.accuracy, expected.accuracy, 1e-12);
  EXPECT_EQ(kept.ordering != 0, expected.ordering);
  ExpectSubject(kept.tsaName, expected.tsa, "TSA name");
}

std::vector<fixtures::NamedFixture> Fixtures() { return fixtures::StandardFixtures(); }

class FixtureOracleTest : public testing::TestWithParam<fixtures::NamedFixture> {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(kCodePage)); }
  void TearDown() override { platform::SetAnsiCodePage(1252); }
};

TEST_P(FixtureOracleTest, KeepsWhatOpenSslDecodes) {
  const Bytes signature = fixtures::MakeSignature(GetParam().options);
  const Expected expected = Oracle(signature);
  ReadSignatureContents(signature.data(), static_cast<std::int32_t>(signature.size()));
  ExpectSignedData(gSignerInfo, expected.signer, "signer");
  ExpectSignedData(gTokenInfo, expected.token, "token");
  ExpectTimestamp(gTimestampInfo, expected.timestamp);

  // The zero padding of a PDF's "Contents" changes nothing.
  const SignedDataInfo signer = gSignerInfo;
  const TimestampInfo timestamp = gTimestampInfo;
  Bytes padded = signature;
  padded.resize(padded.size() + 8192, 0);
  ReadSignatureContents(padded.data(), static_cast<std::int32_t>(padded.size()));
  EXPECT_EQ(std::memcmp(&signer, &gSignerInfo, sizeof signer), 0);
  EXPECT_EQ(std::memcmp(&timestamp, &gTimestampInfo, sizeof timestamp), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureOracleTest, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<fixtures::NamedFixture>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// What the fixtures are there to show, stated plainly besides the oracle.
TEST(FixtureFacts, TheFixturesCarryWhatTheyClaim) {
  ASSERT_TRUE(platform::SetAnsiCodePage(kCodePage));
  auto read = [](auto change) {
    fixtures::SignatureOptions options;
    change(options);
    const Bytes signature = fixtures::MakeSignature(options);
    ReadSignatureContents(signature.data(), static_cast<std::int32_t>(signature.size()));
  };

  read([](fixtures::SignatureOptions&) {});
  EXPECT_GT(gTokenInfo.certificatesLength, 2048u) << "a real chain passes 2048 bytes";
  EXPECT_STREQ(gSignerInfo.subject.organization, "Veltrum Test");

  read([](fixtures::SignatureOptions& o) {
    o.token.accuracySeconds = 2;
    o.token.accuracyMillis = 500;
    o.token.accuracyMicros = 250;
    o.token.ordering = true;
    o.token.serialBytes = 20;
    o.token.fractionDigits = 3;
  });
  EXPECT_DOUBLE_EQ(gTimestampInfo.accuracy, 2.50025);
  EXPECT_EQ(gTimestampInfo.ordering, 1);
  EXPECT_STREQ(gTimestampInfo.generationTime, "20250615123456.789Z");
  EXPECT_NE(gTimestampInfo.serialNumber, 0);

  read([](fixtures::SignatureOptions& o) { o.token.imprint = fixtures::Digest::kSha512; });
  EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, "SHA 512");
  EXPECT_NE(Bytes(gTimestampInfo.hashedMessage + 32, gTimestampInfo.hashedMessage + 64), Bytes(32, 0));

  read([](fixtures::SignatureOptions& o) { o.token.withCertificates = false; });
  EXPECT_EQ(gTokenInfo.certificatesLength, 0u);
  EXPECT_NE(gTimestampInfo.serialNumber, 0);

  // Streamed as OpenSSL streams: the content in an indefinite OCTET STRING
  // in pieces, inside the eContent's indefinite [0].
  auto contains = [](const Bytes& bytes, const Bytes& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
  };
  const Bytes inPieces{0xA0, 0x80, 0x24, 0x80, 0x04};
  fixtures::SignatureOptions streamed;
  streamed.streamed = true;
  const Bytes ber = fixtures::MakeSignature(streamed);
  EXPECT_EQ(Bytes(ber.begin(), ber.begin() + 2), (Bytes{0x30, 0x80}));
  EXPECT_TRUE(contains(ber, inPieces));
  read([](fixtures::SignatureOptions& o) { o.streamed = true; });
  EXPECT_EQ(Bytes(gSignerInfo.certificates, gSignerInfo.certificates + 2), (Bytes{0x24, 0x80}));
  EXPECT_GT(gTokenInfo.certificatesLength, 2048u);
  EXPECT_NE(gTimestampInfo.serialNumber, 0);

  fixtures::SignatureOptions streamedToken;
  streamedToken.token.streamed = true;
  const Bytes tstInfoInPieces = Bytes{0x06, 0x0B, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x10, 0x01, 0x04,
                                      0xA0, 0x80, 0x24, 0x80, 0x04};
  EXPECT_TRUE(contains(fixtures::MakeSignature(streamedToken), tstInfoInPieces));
  read([](fixtures::SignatureOptions& o) { o.token.streamed = true; });
  EXPECT_GT(gTokenInfo.certificatesLength, 2048u) << "the chain, not the TSTInfo";
  EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, "SHA 256");
  EXPECT_STREQ(gTimestampInfo.generationTime, "20250615123456Z");
  EXPECT_NE(gTimestampInfo.serialNumber, 0);
  EXPECT_STREQ(gTimestampInfo.tsaName.commonName, "Veltrum Test TSA");

  read([](fixtures::SignatureOptions& o) { o.names = fixtures::NameStyle::kKoreanUtf8; });
  EXPECT_EQ(std::string(gSignerInfo.subject.organization), ToCodePage949("벨트럼 테스트"));
  EXPECT_EQ(std::string(gTimestampInfo.tsaName.commonName), ToCodePage949("벨트럼 시점확인"));
  platform::SetAnsiCodePage(1252);
}

}  // namespace
}  // namespace vl
