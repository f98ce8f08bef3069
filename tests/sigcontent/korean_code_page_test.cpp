// Runs with the Korean locale (LC_ALL=ko_KR.UTF-8), which makes the ANSI code
// page 949 both for Wine and for the Linux stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ansi_code_page.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"
#include "sigcontent/text_conversion.h"
#include "tests/sigcontent/der_builder.h"

namespace vl {
namespace {

// 한국어 in UTF-8 and in code page 949.
const std::string kKoreanUtf8 = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4";
const std::string kKoreanAnsi = "\xC7\xD1\xB1\xB9\xBE\xEE";

class KoreanCodePageTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(platform::AnsiCodePage(), 949u); }
};

TEST_F(KoreanCodePageTest, HangulTakesTwoBytesPerSyllable) {
  char text[kTextBufferSize];
  const auto length = Utf8ToAnsiText(reinterpret_cast<const std::uint8_t*>(kKoreanUtf8.data()),
                                     kKoreanUtf8.size(), text);
  ASSERT_TRUE(length.has_value());
  EXPECT_EQ(std::string(text, *length), kKoreanAnsi);

  // Thirteen syllables: 39 bytes of UTF-8, 26 of code page 949.
  std::string thirteen;
  for (int i = 0; i < 4; ++i) thirteen += kKoreanUtf8;
  thirteen += "\xED\x95\x9C";
  const auto longLength = Utf8ToAnsiText(reinterpret_cast<const std::uint8_t*>(thirteen.data()),
                                         thirteen.size(), text);
  ASSERT_TRUE(longLength.has_value());
  EXPECT_EQ(*longLength, 26u);
}

TEST_F(KoreanCodePageTest, IssuerNameArrivesInCodePage949) {
  using namespace test;
  const Bytes issuer = Name({{oid::kCountry, Printable("KR")},
                             {oid::kOrganization, Utf8(kKoreanUtf8 + " Org")},
                             {oid::kCommonName, Utf8(kKoreanUtf8)}});
  const Bytes contents = ContentInfo(SignedData(
      oid::kSha256, Ctx(0, {Seq({Integer(1)})}),
      {SignerInfo(issuer, oid::kSha256, SignedAttributes(Repeat(0x11, 32)))}));
  ReadSignatureContents(contents.data(), static_cast<std::int32_t>(contents.size()));
  EXPECT_STREQ(gSignerInfo.subject.country, "KR");
  EXPECT_EQ(std::string(gSignerInfo.subject.organization), kKoreanAnsi + " Org");
  EXPECT_EQ(std::string(gSignerInfo.subject.commonName), kKoreanAnsi);
}

TEST_F(KoreanCodePageTest, LongNameIsCutBetweenCharacters) {
  // Eight syllables (16 bytes) do not fit the 16-byte country field with its
  // terminator: seven are kept, not seven and a half.
  std::string eight;
  for (int i = 0; i < 4; ++i) eight += "\xC7\xD1\xB1\xB9";
  ClearSignatureInfo();
  StoreNameField(ReaderMode::kSigner, ContextCode::kCountry, eight.data(),
                 static_cast<std::int32_t>(eight.size()));
  EXPECT_EQ(std::string(gSignerInfo.subject.country), eight.substr(0, 14));
}

}  // namespace
}  // namespace vl
