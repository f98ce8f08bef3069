// DecodeExpiryRecord over records made with the test expiry key: the tokens,
// their limits, and texts that are not base64 of whole blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "checker/checker_state.h"
#include "checker/expiry_record.h"
#include "host/settings.h"
#include "tests/checker/expiry_text.h"

namespace vl::testing {
namespace {

constexpr char kEndBefore[] = "before";
constexpr std::int8_t kNumberBefore = 99;

class ExpiryRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreBuiltInSettings();
    std::strcpy(gExpiryEnd, kEndBefore);
    gExpiryNumber = kNumberBefore;
  }
  void TearDown() override { ResetCheckerStateForTesting(); }
};

struct Case {
  const char* why;
  std::string text;
  std::string end;
  int number;
};

TEST_F(ExpiryRecordTest, ReadsTheEndDateAndTheNumberWithinTheirLimits) {
  const std::string threeTokens = "20240101,20241231,1";
  const Case cases[] = {
      {"start, end and number, then zero bytes", MakeExpiryText(threeTokens), "20241231", 1},
      {"thirteen carriage returns make the number token too long",
       MakeExpiryText(threeTokens + std::string(13, '\r')), "20241231", kNumberBefore},
      {"adjacent commas are one separator", MakeExpiryText("20240101,,1"), "1", kNumberBefore},
      {"a leading comma is passed over", MakeExpiryText(",20240101,20241231,0"), "20241231", 0},
      {"200 wraps to -56", MakeExpiryText("s,20241231,200"), "20241231", -56},
      {"256 wraps to 0", MakeExpiryText("s,20241231,256"), "20241231", 0},
      {"300 wraps to 44", MakeExpiryText("s,20241231,300"), "20241231", 44},
      {"seven digits are read", MakeExpiryText("s,20241231,1234567"), "20241231", -121},
      {"eight digits are not", MakeExpiryText("s,20241231,12345678"), "20241231", kNumberBefore},
      {"a sign and white space as atoi reads them", MakeExpiryText("s,20241231, -3x"), "20241231", -3},
      {"no digits read as 0", MakeExpiryText("s,20241231,abc"), "20241231", 0},
      {"an end date of nine characters", MakeExpiryText("s,202412310,5"), kEndBefore, 5},
      {"an end date of any form up to eight", MakeExpiryText("s,soon,2"), "soon", 2},
      {"only a first token", MakeExpiryText("20240101"), kEndBefore, kNumberBefore},
      {"further tokens are ignored", MakeExpiryText("s,20241231,1,9,9"), "20241231", 1},
      {"44 characters: the 33rd decoded byte is ignored", MakeExpiryText(threeTokens), "20241231", 1},
      {"24 characters: one block, two decoded bytes ignored", MakeExpiryText("0,20241231,1"), "20241231", 1},
      {"60 characters: only 32 bytes are decrypted", MakeExpiryText(threeTokens, 13), "20241231", 1},
      {"the plain text ends after 32 bytes", MakeExpiryText("x,20241231," + std::string(21, '7') + "9"),
       "20241231", kNumberBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.text);
    std::strcpy(gExpiryEnd, kEndBefore);
    gExpiryNumber = kNumberBefore;
    DecodeExpiryRecord(c.text.c_str());
    EXPECT_STREQ(gExpiryEnd, c.end.c_str());
    EXPECT_EQ(gExpiryNumber, c.number);
  }
}

TEST_F(ExpiryRecordTest, TextsThatAreNotBase64OfTheRightLengthChangeNothing) {
  const std::string good = MakeExpiryText("20240101,20241231,1");
  ASSERT_EQ(good.size(), 44u);
  ASSERT_EQ(good.back(), '=');
  const std::string cases[] = {
      "",
      good.substr(0, 43),
      good.substr(0, 20) + "\n" + good.substr(20, 23),
      good.substr(0, 43) + "*",
      good + "    ",
      " " + good.substr(1),
      "A",
      "AA==",  // one byte: no whole block, no tokens
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    DecodeExpiryRecord(text.c_str());
    EXPECT_STREQ(gExpiryEnd, kEndBefore);
    EXPECT_EQ(gExpiryNumber, kNumberBefore);
  }
  DecodeExpiryRecord(nullptr);
  EXPECT_STREQ(gExpiryEnd, kEndBefore);
}

TEST_F(ExpiryRecordTest, UsesTheKeyOfTheSettings) {
  const std::string text = MakeExpiryText("20240101,20241231,1");
  ASSERT_TRUE(SetExpiryRecordKey(std::string(32, 'k'), std::string(16, 'v')));
  DecodeExpiryRecord(text.c_str());
  EXPECT_STRNE(gExpiryEnd, "20241231") << "decrypted with another key";

  RestoreBuiltInSettings();
  DecodeExpiryRecord(text.c_str());
  EXPECT_STREQ(gExpiryEnd, "20241231");
}

TEST(ExpiryRecordKeySetting, TakesOnlyThirtyTwoAndSixteenPrintableCharacters) {
  const ExpiryRecordKey before = GetExpiryRecordKey();
  EXPECT_FALSE(SetExpiryRecordKey(std::string(31, 'k'), std::string(16, 'v')));
  EXPECT_FALSE(SetExpiryRecordKey(std::string(32, 'k'), std::string(17, 'v')));
  EXPECT_FALSE(SetExpiryRecordKey(std::string(31, 'k') + "\x1f", std::string(16, 'v')));
  EXPECT_FALSE(SetExpiryRecordKey(std::string(32, 'k'), std::string(15, 'v') + "\x80"));
  EXPECT_EQ(GetExpiryRecordKey().key, before.key);
  EXPECT_EQ(GetExpiryRecordKey().iv, before.iv);
  EXPECT_TRUE(SetExpiryRecordKey(std::string(32, 'k'), std::string(16, 'v')));
  EXPECT_EQ(GetExpiryRecordKey().key[0], 'k');
  RestoreBuiltInSettings();
  EXPECT_EQ(GetExpiryRecordKey().key, before.key);
}

}  // namespace
}  // namespace vl::testing
