#include "sigcontent/text_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/ansi_code_page.h"
#include "tests/sigcontent/der_builder.h"

namespace vl {
namespace {

using test::Bytes;

struct OidCase {
  const char* why;
  Bytes content;
  const char* text;  // null: the conversion fails
};

std::string Repeated(const std::string& part, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += part;
  return out;
}

class OidToDottedTextTest : public testing::TestWithParam<OidCase> {};

TEST_P(OidToDottedTextTest, Converts) {
  const OidCase& c = GetParam();
  char text[kTextBufferSize];
  std::memset(text, 'x', sizeof text);
  const bool ok = OidToDottedText(c.content.data(), c.content.size(), text);
  if (c.text == nullptr) {
    EXPECT_FALSE(ok) << c.why << ": gave " << std::string(text, strnlen(text, sizeof text));
  } else {
    ASSERT_TRUE(ok) << c.why;
    EXPECT_STREQ(text, c.text) << c.why;
  }
}

const std::string kLongest = "1.2" + Repeated(".1", 18);  // 39 characters
const std::string kTooLong = "1.2" + Repeated(".1", 17) + ".11";

INSTANTIATE_TEST_SUITE_P(
    Valid, OidToDottedTextTest,
    testing::Values(
        OidCase{"commonName", {0x55, 0x04, 0x03}, "2.5.4.3"},
        OidCase{"signedData", {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02},
                "1.2.840.113549.1.7.2"},
        OidCase{"first subidentifier of two bytes", {0x88, 0x37, 0x03}, "2.999.3"},
        OidCase{"first subidentifier 120 is 2.40, not 3.0", {0x78}, "2.40"},
        OidCase{"39 is the last value of arc 0", {0x27}, "0.39"},
        OidCase{"40 starts arc 1", {0x28}, "1.0"},
        OidCase{"80 starts arc 2", {0x50}, "2.0"},
        OidCase{"arc beyond 32 bits written exactly", {0x2A, 0x90, 0x80, 0x80, 0x80, 0x00},
                "1.2.4294967296"},
        OidCase{"largest 64-bit arc",
                {0x2A, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                "1.2.18446744073709551615"},
        OidCase{"39 characters fit", test::OidContent(kLongest), kLongest.c_str()}));

INSTANTIATE_TEST_SUITE_P(
    Invalid, OidToDottedTextTest,
    testing::Values(
        OidCase{"empty content", {}, nullptr},
        OidCase{"last byte has bit 7 set", {0x2A, 0x86}, nullptr},
        OidCase{"first subidentifier cut off", {0x88}, nullptr},
        OidCase{"arc beyond 64 bits",
                {0x2A, 0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, nullptr},
        OidCase{"40 characters", test::OidContent(kTooLong), nullptr},
        OidCase{"text far too long", test::OidContent("1.2" + Repeated(".123456789", 5)),
                nullptr}));

TEST(OidToDottedTextTest, NullContentFails) {
  char text[kTextBufferSize];
  EXPECT_FALSE(OidToDottedText(nullptr, 3, text));
}

class Utf8ToAnsiTextTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::SetAnsiCodePage(1252)) GTEST_SKIP() << "the ANSI code page is not 1252";
  }

  static std::optional<std::string> Convert(const std::string& utf8) {
    char text[kTextBufferSize];
    const auto length =
        Utf8ToAnsiText(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), text);
    if (!length) return std::nullopt;
    EXPECT_EQ(text[*length], '\0');
    return std::string(text, *length);
  }
};

TEST_F(Utf8ToAnsiTextTest, ConvertsToTheAnsiCodePage) {
  struct Case {
    const char* why;
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"ASCII stays", "Veltrum Test CA", "Veltrum Test CA"},
      {"empty text", "", ""},
      {"39 bytes are converted", std::string(39, 'a'), std::string(39, 'a')},
      {"ends at a zero byte", std::string("ab\0cd", 5), "ab"},
      {"Latin-1 letter to one byte", "Caf\xC3\xA9", "Caf\xE9"},
      {"invalid UTF-8 becomes the default character", "a\xFF" "b", "a?b"},
      {"character the page lacks becomes the default", "\xED\x95\x9C", "?"},
  };
  for (const Case& c : cases) {
    const auto ansi = Convert(c.utf8);
    ASSERT_TRUE(ansi.has_value()) << c.why;
    EXPECT_EQ(*ansi, c.ansi) << c.why;
  }
}

TEST_F(Utf8ToAnsiTextTest, FailsOnFortyBytesOrMore) {
  EXPECT_FALSE(Convert(std::string(40, 'a')).has_value());
  EXPECT_FALSE(Convert(std::string(400, 'a')).has_value());
}

}  // namespace
}  // namespace vl
