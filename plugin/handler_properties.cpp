// The handler's property callbacks: what it can do and what it is called,
// answered by key from fixed tables, from the login state in use, or from
// the host's list of stored signature appearances. Keys are compared whole
// and case-sensitively; a key in no table gets the callback's default.
#include <cstring>

#include "host/host_binding.h"
#include "plugin/handler_callbacks.h"
#include "plugin/handler_registration.h"
#include "plugin/startup_callbacks.h"

namespace vl {

namespace {

enum class BoolAnswer : std::uint8_t { kNo, kYes, kLoggedIn, kUserInterface };

struct BoolProperty {
  const char* key;
  BoolAnswer answer;
};

const BoolProperty kBoolProperties[] = {
    {"signVisible", BoolAnswer::kYes},
    {"signInvisible", BoolAnswer::kYes},
    {"signAuthor", BoolAnswer::kYes},
    {"docEncrypt", BoolAnswer::kNo},
    {"docDecrypt", BoolAnswer::kNo},
    {"exportContact", BoolAnswer::kYes},
    {"signPKCS1", BoolAnswer::kYes},
    {"signPKCS7", BoolAnswer::kNo},
    {"signPKCS1Digest", BoolAnswer::kNo},
    {"signPKCS7DetachedDigest", BoolAnswer::kNo},
    {"signETSIPAdESDetachedDigest", BoolAnswer::kNo},
    {"signFDF", BoolAnswer::kYes},
    {"signCustomAP", BoolAnswer::kYes},
    {"isLoggedIn", BoolAnswer::kLoggedIn},
    {"userInterface", BoolAnswer::kUserInterface},
};

// Keys answered with the handler's name: its atom, and as a text.
const char* const kHandlerNameAtomKeys[] = {"DigSigHandlerName", "PubSecHandlerName"};
const char* const kHandlerNameTextKeys[] = {"PubSecHandlerName", "DigSigHandlerName", "uiName"};

constexpr char kAppearancesKey[] = "appearances";
constexpr char kExceptionKey[] = "exception";
constexpr char kIncorrectParameterMessage[] = "A parameter had an incorrect value. ";

bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

template <std::size_t N>
bool IsOneOf(const char* key, const char* const (&names)[N]) {
  for (const char* name : names) {
    if (Is(key, name)) return true;
  }
  return false;
}

// The host's list of stored appearances, open for the life of the object:
// whatever happens while it is open, it is closed again.
class OpenAppearanceList {
 public:
  OpenAppearanceList() : list_(CallHost<host::op::AppearanceListOpen>(0, 1)) {}
  ~OpenAppearanceList() {
    try {
      CallHost<host::op::AppearanceListClose>(list_);
    } catch (...) {
      // Closing failed; the answer stands as it is.
    }
  }
  OpenAppearanceList(const OpenAppearanceList&) = delete;
  OpenAppearanceList& operator=(const OpenAppearanceList&) = delete;

  std::int32_t Count() const { return CallHost<host::op::AppearanceListCount>(list_); }
  host::Text Name(std::int32_t index) const { return CallHost<host::op::AppearanceListName>(list_, index); }

 private:
  host::AppearanceList list_;
};

// The login state's last error handed out as the host's value.
host::Text AsText(host::ErrorValue value) {
  return reinterpret_cast<host::Text>(static_cast<std::intptr_t>(value));
}

}  // namespace

host::Bool16 VL_HOSTCALL AnswerBoolProperty(LoginState* given, const char* key, host::Bool16 fallback) {
  const host::Bool16 byDefault = fallback != 0 ? 1 : 0;
  const LoginState* state = LoginStateInUse(given);
  if (state == nullptr || key == nullptr) return byDefault;
  for (const BoolProperty& property : kBoolProperties) {
    if (!Is(key, property.key)) continue;
    switch (property.answer) {
      case BoolAnswer::kNo: return 0;
      case BoolAnswer::kYes: return 1;
      case BoolAnswer::kLoggedIn: return state->loggedIn != 0 ? 1 : 0;
      case BoolAnswer::kUserInterface: return state->hasUserInterface != 0 ? 1 : 0;
    }
  }
  return byDefault;
}

host::Atom VL_HOSTCALL AnswerAtomProperty(LoginState*, const char* key) {
  if (key == nullptr || !IsOneOf(key, kHandlerNameAtomKeys)) return host::kNullAtom;
  return gHandlerNameAtom;
}

std::int32_t VL_HOSTCALL AnswerIntProperty(LoginState* given, const char* key, std::int32_t fallback) {
  if (key == nullptr) return fallback;
  if (Is(key, "version")) return 1;
  if (LoginStateInUse(given) == nullptr) return fallback;
  try {
    if (Is(key, kAppearancesKey)) {
      OpenAppearanceList list;
      return list.Count();
    }
    return fallback;
  } catch (...) {
    return fallback;
  }
}

host::Text VL_HOSTCALL AnswerTextProperty(LoginState* given, const char* key, std::int32_t index) {
  if (key == nullptr) return nullptr;
  if (IsOneOf(key, kHandlerNameTextKeys)) {
    try {
      return CallHost<host::op::TextFromString>(kPlugInName);
    } catch (...) {
      return nullptr;
    }
  }
  const LoginState* state = LoginStateInUse(given);
  if (state == nullptr) return nullptr;
  try {
    if (Is(key, kAppearancesKey)) {
      OpenAppearanceList list;
      const std::int32_t count = list.Count();
      return index >= 0 && index < count ? list.Name(index) : nullptr;
    }
    if (Is(key, kExceptionKey)) {
      const host::ErrorValue lastError = state->lastError;
      if (CallHost<host::op::ErrorValueTest>(lastError) != 0 && index == -1) {
        return CallHost<host::op::TextFromString>(kIncorrectParameterMessage);
      }
      return AsText(lastError);
    }
    return nullptr;  // "loginPath", "loginName" and every other key
  } catch (...) {
    return nullptr;
  }
}

}  // namespace vl
