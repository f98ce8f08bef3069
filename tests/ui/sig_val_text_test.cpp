// The validity texts through the registered handler, as the host asks for
// them: which kinds have texts in which state and language, the host text
// operations used, and the held argument released exactly once every time.
#include <gtest/gtest.h>

#include <string>

#include "checker/checker_state.h"
#include "host/language.h"
#include "host/settings.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

constexpr char kEnglishDetails[] =
    "Signature is EXPIRED, signed by Veltrum Signer <signer@veltrum.invalid>.\n"
    "- The document has not been modified since this signature was applied.\n"
    "- Signer's identity is valid.\n"
    "- Signature is EXPIRED.";
constexpr char kKoreanDetails[] =
    "Veltrum Signer <signer@veltrum.invalid>가 서명한 서명기간이 만료되었습니다.\n"
    "- 서명이 적용된 후 문서가 수정되지 않았습니다.\n"
    "- 서명자의 ID가 유효합니다.\n"
    "- 서명이 만료되었습니다.";

class SigValTextTest : public PlugInTest {
 protected:
  void SetUp() override {
    LoadFully();
    ResetCheckerStateForTesting();
  }
  void TearDown() override {
    ResetCheckerStateForTesting();
    RestoreBuiltInSettings();
  }

  struct Answer {
    bool present;
    bool fromUtf16;
    std::string bytes;  // UTF-8 for a UTF-16 text
  };

  Answer Ask(std::int32_t kind) {
    const std::size_t releasedBefore = host_.HeldValuesReleased();
    host::Text text = host_.Invoke<hf::AnswerSigValTextFn>(host_.Handler()->answerSigValText, &argument_, kind);
    EXPECT_EQ(host_.HeldValuesOutstanding(), 0u) << "kind " << kind << ": the held value was not released";
    EXPECT_EQ(host_.HeldValuesReleased() - releasedBefore, 1u) << "kind " << kind;
    if (text == nullptr) return {false, false, {}};
    const auto* entry = host_.FindText(text);
    EXPECT_NE(entry, nullptr) << "not a host text";
    if (entry == nullptr) return {false, false, {}};
    return {true, entry->fromUtf16, entry->bytes};
  }

  int argument_ = 0;  // the host's value handed as the first argument
};

TEST_F(SigValTextTest, TextsByKindStateAndLanguage) {
  struct Expected {
    std::int32_t kind;
    const char* english;  // null: no text
    const char* korean;   // null: the English text, made as a byte text
  };
  const Expected expired[] = {
      {1, "This is Veltrum's kVLSigValTextVLTop.", nullptr},
      {2, "Signature is EXPIRED:", "서명이 만료됨:"},
      {3, "Expired signature", "만료된 서명"},
      {4, "This is Veltrum's kVLSigValTextSigInfo.", nullptr},
      {5, kEnglishDetails, kKoreanDetails},
      {6, kEnglishDetails, kKoreanDetails},
      {7, nullptr, nullptr},
      {8, nullptr, nullptr},
      {9, "Signer's identity is valid but signature is expired", "서명자의 ID가 유효하나 서명이 만료되었습니다."},
      {0, nullptr, nullptr},
      {10, nullptr, nullptr},
      {-1, nullptr, nullptr},
  };
  for (std::int32_t state : {kSignatureUnknown, kSignatureValid, kSignatureInvalid, kSignatureExpired}) {
    for (std::uint8_t korean : {0, 1}) {
      gSignatureState = state;
      gKorean = korean;
      for (const Expected& e : expired) {
        SCOPED_TRACE("state " + std::to_string(state) + ", korean " + std::to_string(korean) + ", kind " +
                     std::to_string(e.kind));
        const bool fixed = e.kind == 1 || e.kind == 4;
        const bool present = e.english != nullptr && (fixed || state == kSignatureExpired);
        host_.ClearCalls();
        const Answer answer = Ask(e.kind);
        ASSERT_EQ(answer.present, present);
        if (!present) {
          EXPECT_EQ(host_.Calls().size(), 2u) << "only hold and release";
          continue;
        }
        const bool utf16 = korean != 0 && e.korean != nullptr;
        EXPECT_EQ(answer.fromUtf16, utf16);
        EXPECT_EQ(answer.bytes, utf16 ? e.korean : e.english);
        if (utf16) EXPECT_EQ(CountCalls("ASExtra.4 1"), 1u) << "UTF-16 texts are made with format 1";
      }
    }
  }
}

TEST_F(SigValTextTest, CallsHoldFirstAndReleaseLast) {
  gSignatureState = kSignatureExpired;
  gKorean = 0;
  host_.ClearCalls();
  Ask(3);
  const auto& calls = host_.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("ASExtra.80 ", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "ASExtra.10 \"Expired signature\"");
  EXPECT_EQ(calls[2].rfind("ASExtra.43 ", 0), 0u) << calls[2];
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(SigValTextTest, ReleasesTheHeldValueWhenTheHostsTextCallFails) {
  gSignatureState = kSignatureExpired;
  for (std::uint8_t korean : {0, 1}) {
    gKorean = korean;
    host_.Policy().failingOperations = {korean ? "ASExtra.4" : "ASExtra.10"};
    const Answer answer = Ask(2);
    EXPECT_FALSE(answer.present) << "a failed text call gives no text";
  }
  EXPECT_EQ(host_.ReportUnreleasedHeldValues(), 0u);
}

TEST_F(SigValTextTest, DetailsNameTheSignerOfTheSettings) {
  EXPECT_FALSE(SetSignerDisplayText("no address"));
  EXPECT_FALSE(SetSignerDisplayText("<only@address>"));
  EXPECT_FALSE(SetSignerDisplayText("Name <a@b> trailing"));
  EXPECT_FALSE(SetSignerDisplayText("Name <no-at-sign>"));
  EXPECT_FALSE(SetSignerDisplayText("Kim \xEA\xB9\x80 <kim@example.invalid>")) << "ASCII only";
  ASSERT_TRUE(SetSignerDisplayText("Kim Minji <minji.kim@example.invalid>"));
  gSignatureState = kSignatureExpired;
  gKorean = 0;
  const std::string line1 = "Signature is EXPIRED, signed by Kim Minji <minji.kim@example.invalid>.\n";
  EXPECT_EQ(Ask(5).bytes.substr(0, line1.size()), line1);
  gKorean = 1;
  EXPECT_EQ(Ask(6).bytes.substr(0, 40), "Kim Minji <minji.kim@example.invalid>가");
}

}  // namespace
}  // namespace vl::testing
