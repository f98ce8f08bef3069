#include "plugin/login_state.h"

#include <new>
#include <stdexcept>

#include "host/host_binding.h"
#include "plugin/callback_boundary.h"
#include "plugin/handler_registration.h"

namespace vl {

namespace {

constexpr char kCallbackFailureMessage[] = "Error at File: VLHandler , Line: __LINE__";

// What an operation needs, by operation number.
enum class Readiness : std::uint8_t { kNo, kYes, kNeedsLogin, kIfLoggedIn };
constexpr std::uint32_t kOperationCount = 19;

// Columns: CheckOperationReady, QueryOperationReady.
constexpr Readiness kCheckReadiness[kOperationCount] = {
    Readiness::kYes, Readiness::kNeedsLogin, Readiness::kYes,        Readiness::kNeedsLogin, Readiness::kYes,
    Readiness::kNeedsLogin, Readiness::kYes, Readiness::kNeedsLogin, Readiness::kNo,         Readiness::kNeedsLogin,
    Readiness::kYes, Readiness::kNeedsLogin, Readiness::kNeedsLogin, Readiness::kYes,        Readiness::kYes,
    Readiness::kYes, Readiness::kYes,        Readiness::kYes,        Readiness::kYes};
constexpr Readiness kQueryReadiness[kOperationCount] = {
    Readiness::kYes,        Readiness::kIfLoggedIn, Readiness::kIfLoggedIn, Readiness::kIfLoggedIn,
    Readiness::kYes,        Readiness::kYes,        Readiness::kYes,        Readiness::kIfLoggedIn,
    Readiness::kNo,         Readiness::kIfLoggedIn, Readiness::kYes,        Readiness::kIfLoggedIn,
    Readiness::kIfLoggedIn, Readiness::kYes,        Readiness::kYes,        Readiness::kNo,
    Readiness::kNo,         Readiness::kNo,         Readiness::kNo};

struct LoginRequired : std::runtime_error {
  LoginRequired() : std::runtime_error(kCallbackFailureMessage) {}
};

}  // namespace

void RecordCallbackFailure(LoginState* state) {
  try {
    host::Text text = CallHost<host::op::TextFromString>(kCallbackFailureMessage);
    state->lastError = CallHost<host::op::ErrorFromText>(text);
  } catch (...) {
    // The host's text operations are gone; the failure is still answered.
  }
}

LoginState* VL_HOSTCALL NewLoginState() { return new (std::nothrow) LoginState(); }

void VL_HOSTCALL FreeLoginState(LoginState* state) {
  // The record's own state is deleted when the record is taken down.
  if (state == nullptr || state == gLoginState) return;
  delete state;
}

std::int32_t VL_HOSTCALL CheckOperationReady(LoginState* given, void*, std::uint32_t operation, void*, void*,
                                             host::Bool16 allowLogin) {
  return RunGuardedCallback(given, [operation, allowLogin](LoginState& state) -> std::int32_t {
    if (operation >= kOperationCount) return 0;
    switch (kCheckReadiness[operation]) {
      case Readiness::kNo: return 0;
      case Readiness::kYes: return 1;
      default: break;
    }
    if (state.loggedIn != 0) return 1;
    if (allowLogin != 0) {
      state.loggedIn = 1;
      return 1;
    }
    throw LoginRequired();
  });
}

std::int32_t VL_HOSTCALL ConfirmLoginState(LoginState* given) { return LoginStateInUse(given) ? 1 : -1; }

std::int32_t VL_HOSTCALL QueryOperationReady(LoginState* given, std::uint32_t operation) {
  const LoginState* state = LoginStateInUse(given);
  if (state == nullptr) return -1;
  if (operation >= kOperationCount) return 0;
  switch (kQueryReadiness[operation]) {
    case Readiness::kYes: return 1;
    case Readiness::kIfLoggedIn: return state->loggedIn != 0 ? 1 : 0;
    default: return 0;
  }
}

std::int32_t VL_HOSTCALL VerifyLoginState(LoginState* given) { return LoginStateInUse(given) ? 0 : -2; }

std::int32_t VL_HOSTCALL LogIn(LoginState* given, void*, void*, host::Bool16 logIn) {
  LoginState* state = LoginStateInUse(given);
  if (state == nullptr) return -1;
  if (logIn == 0) return 0;
  state->loggedIn = 1;
  return 1;
}

std::int32_t VL_HOSTCALL AcceptIfThirdFlagged(LoginState* given, void*, std::int32_t flag) {
  if (LoginStateInUse(given) == nullptr) return -1;
  return flag != 0 ? 1 : -1;
}

std::int32_t VL_HOSTCALL AcceptIfAllFlagged(LoginState* given, std::int32_t first, void*, std::int32_t second,
                                            std::int32_t third) {
  if (LoginStateInUse(given) == nullptr) return -1;
  return first != 0 && second != 0 && third != 0 ? 0 : -1;
}

std::int32_t VL_HOSTCALL AcceptIfFlagged(LoginState* given, std::int32_t flag) {
  if (LoginStateInUse(given) == nullptr) return -1;
  return flag != 0 ? 1 : -1;
}

}  // namespace vl
