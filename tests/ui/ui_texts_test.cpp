// The dialogs' text table: the lookup's rules, and every row against the
// readable source converted to code page 949 by iconv (not by the build's
// own generator).
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/language.h"
#include "plugin/plugin_state.h"
#include "ui/ui_texts.h"

namespace vl {
namespace {

class UiTextsTest : public testing::Test {
 protected:
  void TearDown() override { ResetPlugInCoreForTesting(); }
};

std::string ToCp949(const std::string& utf8) {
  iconv_t cd = iconv_open("CP949", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = utf8;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8;
  out.resize(out.size() - outLeft);
  return out;
}

struct SourceRow {
  std::string key, english, korean;
};

std::vector<SourceRow> ReadSourceRows() {
  std::ifstream file(VL_UI_TEXTS_SOURCE);
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  const std::regex row(R"re(VL_UI_TEXT\(\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"\))re");
  std::vector<SourceRow> rows;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), row); it != std::sregex_iterator(); ++it) {
    rows.push_back({(*it)[1], (*it)[2], (*it)[3]});
  }
  return rows;
}

TEST_F(UiTextsTest, EveryRowHoldsTheSourceTextsWithKoreanInCodePage949) {
  const std::vector<SourceRow> rows = ReadSourceRows();
  ASSERT_EQ(rows.size(), kUiTextCount);
  for (std::size_t i = 0; i < kUiTextCount; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1) + " \"" + rows[i].key + "\"");
    EXPECT_STREQ(kUiTexts[i].key, rows[i].key.c_str());
    EXPECT_STREQ(kUiTexts[i].english, rows[i].english.c_str());
    EXPECT_EQ(std::string(kUiTexts[i].korean), ToCp949(rows[i].korean));
    if (rows[i].key != " ") {
      EXPECT_GT(std::strlen(kUiTexts[i].korean), 0u);
      EXPECT_NE(std::string(kUiTexts[i].korean), rows[i].korean) << "still UTF-8";
    }
    for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(kUiTexts[i].key, kUiTexts[j].key) << "keys are unique";
  }
}

TEST_F(UiTextsTest, LooksUpByExactKeyInTheLanguageInForce) {
  struct Case {
    const char* key;
    std::uint8_t korean;
    std::string expected;
    const char* why;
  };
  const Case cases[] = {
      {"OK", 1, "\xC8\xAE\xC0\xCE", "확인 while Korean is in force, as at load"},
      {"OK", 0, "OK", "English"},
      {"Version:", 0, "Versio:n", "the one row whose English differs from its key"},
      {"Version:", 1, "\xB9\xF6\xC0\xFC:", "버전:"},
      {" ", 0, " ", "a single space"},
      {" ", 1, " ", "a single space in Korean too"},
      {"Signing time is from the clock on the signer's computer.", 0,
       "Signing time is from the clock on the signer's computer.", "row 45"},
      {"Signing time is from the clock on the signer's computer.", 2, ToCp949("서명시간은 서명자 컴퓨터의 시간을 기준으로 합니다."),
       "any non-zero flag selects Korean"},
      {"- Signing time is from the clock on the signer's computer.", 1,
       ToCp949("- 서명시간은 서명자 컴퓨터의 시간을 기준으로 합니다."), "row 40, a different key"},
      {"Accurancy:", 1, ToCp949("정확도:"), "the key's spelling as it stands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    gKorean = c.korean;
    EXPECT_EQ(std::string(GetLocalizedText(c.key)), c.expected);
  }
}

TEST_F(UiTextsTest, UnknownKeysComeBackAsTheSamePointer) {
  const char* const unknown[] = {"- The signature is invalid.", "ok", "OK ", "", "Version"};
  for (std::uint8_t korean : {0, 1}) {
    gKorean = korean;
    for (const char* key : unknown) EXPECT_EQ(GetLocalizedText(key), key) << "\"" << key << "\"";
  }
  EXPECT_EQ(GetLocalizedText(nullptr), nullptr);
}

TEST_F(UiTextsTest, ReadsTheLanguageFlagAtEachCall) {
  gKorean = 1;
  const char* korean = GetLocalizedText("Cancel");
  gKorean = 0;
  EXPECT_STREQ(GetLocalizedText("Cancel"), "Cancel");
  gKorean = 1;
  EXPECT_EQ(GetLocalizedText("Cancel"), korean) << "the table's own text, not a copy";
}

}  // namespace
}  // namespace vl
