#include "sigcontent/signature_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/sigcontent/record_checks.h"

namespace vl {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SignatureInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetAnsiCodePage(1252);
    ClearSignatureInfo();
  }

  static void StoreName(ReaderMode mode, ContextCode code, const std::string& text) {
    StoreNameField(mode, code, text.data(), static_cast<std::int32_t>(text.size()));
  }
  static void StoreBytes(ReaderMode mode, ContextCode code, const Bytes& bytes) {
    StoreBinaryField(mode, code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
};

TEST_F(SignatureInfoTest, NameGoesToTheModesRecordByCode) {
  using M = ReaderMode;
  using C = ContextCode;
  const struct {
    M mode;
    C code;
    char* (*field)();
  } cases[] = {
      {M::kSigner, C::kCountry, [] { return gSignerInfo.subject.country; }},
      {M::kSigner, C::kOrganization, [] { return gSignerInfo.subject.organization; }},
      {M::kSigner, C::kUnit, [] { return gSignerInfo.subject.organizationalUnit; }},
      {M::kSigner, C::kCommonName, [] { return gSignerInfo.subject.commonName; }},
      {M::kToken, C::kOrganization, [] { return gTokenInfo.subject.organization; }},
      {M::kTimestamp, C::kCommonName, [] { return gTimestampInfo.tsaName.commonName; }},
  };
  for (const auto& c : cases) {
    ClearSignatureInfo();
    StoreName(c.mode, c.code, "Veltrum");
    EXPECT_STREQ(c.field(), "Veltrum") << "mode " << static_cast<int>(c.mode) << ", code "
                                       << static_cast<int>(c.code);
    std::memset(c.field(), 0, std::strlen("Veltrum"));
    EXPECT_TRUE(test::RecordsAreZero()) << "only the one field changes";
  }
}

TEST_F(SignatureInfoTest, NameWithoutTargetChangesNothing) {
  using M = ReaderMode;
  using C = ContextCode;
  const std::pair<M, C> cases[] = {
      {M::kSigner, C::kState},  {M::kSigner, C::kLocality},       {M::kSigner, C::kEmail},
      {M::kSigner, C::kOther},  {M::kSigner, static_cast<C>(99)}, {M::kNone, C::kOrganization},
      {static_cast<M>(7), C::kOrganization},
  };
  for (const auto& [mode, code] : cases) {
    StoreName(mode, code, "Nowhere");
    EXPECT_TRUE(test::RecordsAreZero())
        << "mode " << static_cast<int>(mode) << ", code " << static_cast<int>(code);
  }
  StoreNameField(ReaderMode::kSigner, ContextCode::kOrganization, "x", -1);
  EXPECT_TRUE(test::RecordsAreZero()) << "negative length";
}

TEST_F(SignatureInfoTest, LastNameWinsAndAnEmptyTextEmptiesTheField) {
  StoreName(ReaderMode::kSigner, ContextCode::kOrganization, "First Organization");
  StoreName(ReaderMode::kSigner, ContextCode::kOrganization, "Second");
  EXPECT_STREQ(gSignerInfo.subject.organization, "Second");
  StoreName(ReaderMode::kSigner, ContextCode::kOrganization, "");
  EXPECT_STREQ(gSignerInfo.subject.organization, "");
}

TEST_F(SignatureInfoTest, NameLongerThanItsFieldKeepsItsBeginning) {
  StoreName(ReaderMode::kSigner, ContextCode::kCountry, "Republic of Korea (South)");
  EXPECT_STREQ(gSignerInfo.subject.country, "Republic of Kor");
  const std::string longName(100, 'N');
  StoreName(ReaderMode::kSigner, ContextCode::kCommonName, longName);
  EXPECT_EQ(std::string(gSignerInfo.subject.commonName), longName.substr(0, kNameWidth - 1));
  // The neighbouring field is untouched.
  EXPECT_STREQ(gSignerInfo.subject.organization, "");
}

TEST_F(SignatureInfoTest, FirstMessageDigestIsKept) {
  const Bytes first(32, 0xAA);
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, first);
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, Bytes(32, 0xBB));
  EXPECT_EQ(test::Prefix(gSignerInfo.messageDigest, 32), first);
}

TEST_F(SignatureInfoTest, DigestBeginningWithZeroIsKeptWholeButReplaceable) {
  Bytes leadingZero(48, 0xCC);
  leadingZero[0] = 0x00;
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, leadingZero);
  EXPECT_EQ(test::Prefix(gSignerInfo.messageDigest, 48), leadingZero);

  const Bytes second(32, 0xDD);
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, second);
  Bytes expected = second;
  expected.resize(kMessageDigestWidth, 0x00);  // nothing of the first value is left
  EXPECT_EQ(test::Prefix(gSignerInfo.messageDigest, kMessageDigestWidth), expected);
}

TEST_F(SignatureInfoTest, ValuesLongerThanTheirTargetAreNotStored) {
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, Bytes(kMessageDigestWidth + 1, 1));
  StoreBytes(ReaderMode::kToken, ContextCode::kCertificates, Bytes(kCertificatesWidth + 1, 0x30));
  StoreBytes(ReaderMode::kTimestamp, ContextCode::kDigestAlgorithm,
             Bytes(kHashedMessageWidth + 1, 1));
  EXPECT_TRUE(test::RecordsAreZero());

  // Values that fit exactly are kept.
  StoreBytes(ReaderMode::kSigner, ContextCode::kMessageDigest, Bytes(kMessageDigestWidth, 1));
  StoreBytes(ReaderMode::kToken, ContextCode::kCertificates, Bytes(kCertificatesWidth, 0x30));
  StoreBytes(ReaderMode::kTimestamp, ContextCode::kDigestAlgorithm, Bytes(kHashedMessageWidth, 1));
  EXPECT_EQ(gSignerInfo.messageDigest[kMessageDigestWidth - 1], 1);
  EXPECT_EQ(gTokenInfo.certificatesLength, kCertificatesWidth);
  EXPECT_EQ(gTimestampInfo.hashedMessage[kHashedMessageWidth - 1], 1);
}

TEST_F(SignatureInfoTest, CertificatesAreKeptOnceWithTheirLength) {
  const Bytes chain = {0x30, 0x03, 0x02, 0x01, 0x05, 0x30, 0x00};
  StoreBytes(ReaderMode::kToken, ContextCode::kCertificates, chain);
  StoreBytes(ReaderMode::kToken, ContextCode::kCertificates, {0x30, 0x01, 0x00});
  EXPECT_EQ(gTokenInfo.certificatesLength, chain.size());
  EXPECT_EQ(test::Prefix(gTokenInfo.certificates, chain.size()), chain);
  EXPECT_EQ(gSignerInfo.certificatesLength, 0u) << "mode 2 stores into gTokenInfo only";
}

TEST_F(SignatureInfoTest, HashedMessageTakesCodes27And28InMode3Only) {
  StoreBytes(ReaderMode::kTimestamp, ContextCode::kMessageDigest, Bytes(32, 0x42));
  EXPECT_EQ(test::Prefix(gTimestampInfo.hashedMessage, 32), Bytes(32, 0x42));

  ClearSignatureInfo();
  const std::pair<ReaderMode, ContextCode> ignored[] = {
      {ReaderMode::kNone, ContextCode::kMessageDigest},
      {ReaderMode::kNone, ContextCode::kCertificates},
      {ReaderMode::kSigner, ContextCode::kDigestAlgorithm},
      {ReaderMode::kSigner, ContextCode::kOther},
      {ReaderMode::kTimestamp, ContextCode::kCertificates},
      {static_cast<ReaderMode>(-1), ContextCode::kMessageDigest},
  };
  for (const auto& [mode, code] : ignored) {
    StoreBytes(mode, code, Bytes(8, 0x42));
    EXPECT_TRUE(test::RecordsAreZero())
        << "mode " << static_cast<int>(mode) << ", code " << static_cast<int>(code);
  }
}

}  // namespace
}  // namespace vl
