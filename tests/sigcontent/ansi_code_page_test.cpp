// The contract of the ANSI code page conversions, the same for Windows' own
// calls (under Wine) and for the Linux stand-in.
#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vl::platform {
namespace {

std::u16string ToWide(CodePage codePage, const std::string& text, int capacity = 64) {
  char16_t wide[64] = {};
  const int units = MultiByteToWide(codePage, text.data(), static_cast<int>(text.size()), wide, capacity);
  return std::u16string(wide, static_cast<std::size_t>(units));
}

std::string FromWide(CodePage codePage, const std::u16string& text, int capacity = 64) {
  char bytes[64] = {};
  const int written = WideToMultiByte(codePage, text.data(), static_cast<int>(text.size()), bytes, capacity);
  return std::string(bytes, static_cast<std::size_t>(written));
}

class AnsiCodePageTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!SetAnsiCodePage(1252)) GTEST_SKIP() << "the ANSI code page is not 1252";
  }
};

TEST_F(AnsiCodePageTest, Utf8ToUtf16) {
  const struct {
    const char* why;
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"ASCII", "Veltrum", u"Veltrum"},
      {"two, three and four bytes", "\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80", u"\u00E9\uD55C\U0001F600"},
      {"invalid byte", "a\xFF" "b", u"a\uFFFD" "b"},
      {"sequence cut short", "a\xED\x95", u"a\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToWide(CodePage::kUtf8, c.utf8), c.wide) << c.why;
}

TEST_F(AnsiCodePageTest, Utf16ToAnsiAndBack) {
  EXPECT_EQ(FromWide(CodePage::kAnsi, u"Caf\u00E9"), "Caf\xE9");
  EXPECT_EQ(FromWide(CodePage::kAnsi, u"\uD55C\uAD6D"), "??");
  EXPECT_EQ(ToWide(CodePage::kAnsi, "Caf\xE9"), u"Caf\u00E9");
  EXPECT_EQ(FromWide(CodePage::kUtf8, u"\u00E9\uD55C"), "\xC3\xA9\xED\x95\x9C");
  EXPECT_EQ(FromWide(CodePage::kUtf8, std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST_F(AnsiCodePageTest, LengthsAndCapacity) {
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWide(CodePage::kUtf8, "abc", -1, wide, 8), 4) << "-1 converts the terminator";
  EXPECT_EQ(wide[3], u'\0');
  EXPECT_EQ(MultiByteToWide(CodePage::kUtf8, "abc", -1, wide, 3), 0) << "too small";
  EXPECT_EQ(MultiByteToWide(CodePage::kUtf8, "abc", -1, nullptr, 0), 4) << "capacity 0 counts";
  EXPECT_EQ(MultiByteToWide(CodePage::kUtf8, "abc", 0, wide, 8), 0) << "empty source";
  char ansi[8];
  EXPECT_EQ(WideToMultiByte(CodePage::kAnsi, u"abc", -1, ansi, 8), 4);
  EXPECT_STREQ(ansi, "abc");
  EXPECT_EQ(WideToMultiByte(CodePage::kAnsi, u"abc", -1, ansi, 2), 0);
  EXPECT_EQ(WideToMultiByte(CodePage::kUtf8, u"\uD55C", 1, nullptr, 0), 3);
  EXPECT_FALSE(IsAnsiLeadByte(0xC7));
}

}  // namespace
}  // namespace vl::platform
