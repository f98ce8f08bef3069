// A key and a vector of any printable ASCII characters (blank, ";", "#",
// quotes, backslash, "$", "=" and brackets among them) are taken by the
// in-process setter and by vlhost's settings file, and an expiry record that
// the fixture tool encrypted with a key file of those characters decodes
// with them. Anything else is refused and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "checker/checker_state.h"
#include "checker/expiry_record.h"
#include "fixtures/pdf/expiry_record.h"
#include "host/settings.h"
#include "hostsim/settings_file.h"
#include "tests/temporary_folder.h"

namespace vl::testing {
namespace {

const std::string kKey = R"key( ;#"'\${a}=[]()??=??/\;@v@ <>~| )key";  // 32
const std::string kIv = R"iv(#; "\$=[]??/'~` )iv";                     // 16

// `text` inside a JSON string, quotes and backslashes escaped.
std::string JsonEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Json(const std::string& text) { return "\"" + JsonEscaped(text) + "\""; }

bool KeyInForceIs(const std::string& key, const std::string& iv) {
  const ExpiryRecordKey& current = GetExpiryRecordKey();
  return std::equal(current.key.begin(), current.key.end(), key.begin(), key.end()) &&
         std::equal(current.iv.begin(), current.iv.end(), iv.begin(), iv.end());
}

class ExpiryKeyCharactersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RestoreBuiltInSettings();
    ResetCheckerStateForTesting();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = folder_.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // True when vlhost's settings file with these members was read and applied.
  bool ApplySettingsFile(const std::string& members) const {
    std::string error;
    const auto settings = hostsim::ReadSettingsFile(Write("settings.json", "{" + members + "}"), error);
    if (settings) hostsim::ApplySettingsFile(*settings);
    return settings.has_value();
  }
  TemporaryFolder folder_{"vl-expiry-key"};
};

TEST_F(ExpiryKeyCharactersTest, EveryPrintableCharacterReachesTheDecoder) {
  ASSERT_EQ(kKey.size(), kExpiryKeySize);
  ASSERT_EQ(kIv.size(), kExpiryIvSize);
  const auto fileKey = fixtures::pdf::ExpiryRecordKey::ReadFile(
      Write("awkward.key", "key=" + kKey + "\r\niv=" + kIv + "\r\n"));
  const std::string edt = fixtures::pdf::EncryptExpiryRecord(
      fixtures::pdf::ExpiryRecordText("20240101", "20991231", 3), fileKey);

  const struct {
    const char* way;
    std::function<bool()> apply;
  } ways[] = {
      {"SetExpiryRecordKey", [] { return SetExpiryRecordKey(kKey, kIv); }},
      {"the settings file", [&] { return ApplySettingsFile("\"expiry_key\": " + Json(kKey) + ", \"expiry_iv\": " + Json(kIv)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    RestoreBuiltInSettings();
    ResetCheckerStateForTesting();
    DecodeExpiryRecord(edt.c_str());
    EXPECT_STRNE(gExpiryEnd, "20991231") << "the built-in key decodes it too";

    ASSERT_TRUE(way.apply());
    EXPECT_TRUE(KeyInForceIs(kKey, kIv));
    DecodeExpiryRecord(edt.c_str());
    EXPECT_STREQ(gExpiryEnd, "20991231");
    EXPECT_EQ(gExpiryNumber, 3);
  }
}

TEST_F(ExpiryKeyCharactersTest, RefusesWhatIsNotPrintableAsciiAndKeepsTheKey) {
  // Characters of the key or of the vector replaced by other bytes; the
  // settings file gets them as JSON writes them.
  const struct {
    const char* why;
    std::string character;
    std::string json;
  } cases[] = {
      {"a tab", "\t", "\\t"},
      {"a unit separator", "\x1f", "\\u001f"},
      {"a line feed", "\n", "\\n"},
      {"delete", "\x7f", "\x7f"},
      {"a character above ASCII", "\xc2\xa0", "\\u00a0"},  // two bytes in UTF-8
      {"a zero byte", std::string(1, '\0'), "\\u0000"},
  };
  const ExpiryRecordKey builtIn = GetExpiryRecordKey();
  for (const auto& c : cases) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{14}}) {
      SCOPED_TRACE(std::string(c.why) + " at " + std::to_string(at));
      std::string key = kKey, iv = kIv;
      const std::size_t width = c.character.size();
      key.replace(at, width, c.character);
      iv.replace(at, width, c.character);
      const auto inJson = [&](const std::string& text) {
        return "\"" + JsonEscaped(text.substr(0, at)) + c.json + JsonEscaped(text.substr(at + width)) + "\"";
      };
      EXPECT_FALSE(SetExpiryRecordKey(key, kIv));
      EXPECT_FALSE(SetExpiryRecordKey(kKey, iv));
      EXPECT_FALSE(ApplySettingsFile("\"expiry_key\": " + inJson(kKey)));
      EXPECT_FALSE(ApplySettingsFile("\"expiry_iv\": " + inJson(kIv)));
      EXPECT_TRUE(KeyInForceIs(std::string(builtIn.key.begin(), builtIn.key.end()),
                               std::string(builtIn.iv.begin(), builtIn.iv.end())));
    }
  }
}

}  // namespace
}  // namespace vl::testing
