// AnswerSigValText: the host's callback argument is held through ASExtra 80
// for the length of the call and released through ASExtra 43 on every way
// out; the chosen text becomes a host text.
#include "plugin/sig_val_text.h"

#include "checker/checker_state.h"
#include "host/host_binding.h"
#include "host/language.h"
#include "host/settings.h"
#include "plugin/handler_callbacks.h"

namespace vl {

namespace {

// The signer display text is printable ASCII (settings), so each byte is
// its own UTF-16 unit.
std::u16string Widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string EnglishDetails() {
  return "Signature is EXPIRED, signed by " + GetSignerDisplayText() +
         ".\n"
         "- The document has not been modified since this signature was applied.\n"
         "- Signer's identity is valid.\n"
         "- Signature is EXPIRED.";
}

std::u16string KoreanDetails() {
  return Widened(GetSignerDisplayText()) +
         u"가 서명한 서명기간이 만료되었습니다.\n"
         u"- 서명이 적용된 후 문서가 수정되지 않았습니다.\n"
         u"- 서명자의 ID가 유효합니다.\n"
         u"- 서명이 만료되었습니다.";
}

SigValText English(std::string text) {
  SigValText chosen;
  chosen.present = true;
  chosen.english = std::move(text);
  return chosen;
}

SigValText ByLanguage(std::string english, std::u16string korean) {
  if (gKorean == 0) return English(std::move(english));
  SigValText chosen;
  chosen.present = true;
  chosen.korean = true;
  chosen.utf16 = std::move(korean);
  return chosen;
}

// Holds the callback's argument for the length of the call.
class HeldCallbackValue {
 public:
  explicit HeldCallbackValue(void* argument) : value_(CallHost<host::op::HoldCallbackValue>(argument)) {}
  ~HeldCallbackValue() {
    try {
      CallHost<host::op::ReleaseHeldValue>(value_);
    } catch (...) {
    }
  }
  HeldCallbackValue(const HeldCallbackValue&) = delete;
  HeldCallbackValue& operator=(const HeldCallbackValue&) = delete;

 private:
  host::HeldValue value_;
};

host::Text MakeHostText(const SigValText& text) {
  if (!text.present) return nullptr;
  if (text.korean) return CallHost<host::op::TextFromUtf16>(text.utf16.c_str(), std::int32_t{1});
  return CallHost<host::op::TextFromString>(text.english.c_str());
}

}  // namespace

SigValText ChooseSigValText(host::handler::SigValTextKind kind) {
  if (kind == kVLSigValTextVLTop) return English("This is Veltrum's kVLSigValTextVLTop.");
  if (kind == kVLSigValTextSigInfo) return English("This is Veltrum's kVLSigValTextSigInfo.");
  if (gSignatureState != kSignatureExpired) return SigValText{};
  switch (kind) {
    case 2: return ByLanguage("Signature is EXPIRED:", u"서명이 만료됨:");
    case 3: return ByLanguage("Expired signature", u"만료된 서명");
    case 5:
    case 6: return ByLanguage(EnglishDetails(), KoreanDetails());
    case 9:
      return ByLanguage("Signer's identity is valid but signature is expired",
                        u"서명자의 ID가 유효하나 서명이 만료되었습니다.");
    default: return SigValText{};
  }
}

// No exception leaves for the host: a failure of the host's text calls
// gives no text, after the held value went back.
host::Text VL_HOSTCALL AnswerSigValText(void* value, host::handler::SigValTextKind kind) {
  try {
    HeldCallbackValue held(value);
    return MakeHostText(ChooseSigValText(kind));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace vl
