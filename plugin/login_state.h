// The handler's login state and the callbacks that make, free and test it:
// operation readiness, logging in and the three acceptance tests.
#pragma once

#include <cstdint>

#include "host/host_api.h"

namespace vl {

struct LoginState {
  host::ErrorValue lastError = 0;
  std::uint32_t reserved = 0;
  std::uint32_t loggedIn = 0;
  std::uint8_t hasUserInterface = 1;
};

// The login state held in the handler record's login-state field; null
// while no record is filled.
extern LoginState*& gLoginState;

// The state a callback works on: the one the host passed, else gLoginState.
inline LoginState* LoginStateInUse(LoginState* given) { return given != nullptr ? given : gLoginState; }

// Keeps the host's last-error value of "Error at File: VLHandler , Line: __LINE__"
// in the state's lastError.
void RecordCallbackFailure(LoginState* state);

LoginState* VL_HOSTCALL NewLoginState();
void VL_HOSTCALL FreeLoginState(LoginState* state);
std::int32_t VL_HOSTCALL CheckOperationReady(LoginState* state, void*, std::uint32_t operation, void*, void*,
                                             host::Bool16 allowLogin);
std::int32_t VL_HOSTCALL ConfirmLoginState(LoginState* state);
std::int32_t VL_HOSTCALL QueryOperationReady(LoginState* state, std::uint32_t operation);
std::int32_t VL_HOSTCALL VerifyLoginState(LoginState* state);
std::int32_t VL_HOSTCALL LogIn(LoginState* state, void*, void*, host::Bool16 logIn);
std::int32_t VL_HOSTCALL AcceptIfThirdFlagged(LoginState* state, void*, std::int32_t flag);
std::int32_t VL_HOSTCALL AcceptIfAllFlagged(LoginState* state, std::int32_t first, void*, std::int32_t second,
                                            std::int32_t third);
std::int32_t VL_HOSTCALL AcceptIfFlagged(LoginState* state, std::int32_t flag);

}  // namespace vl
