// The boundary of the handler callbacks that keep their failures: the
// login state in use is settled first, and a failure that reaches the
// boundary is kept as that state's last error. No exception leaves it.
#pragma once

#include <cstdint>

#include "plugin/login_state.h"

namespace vl {

// Runs body(state) for the login state in use (the one given, else
// gLoginState) and answers what it answers. Answers -1 at once when there is
// no login state, and -1 with the state's lastError set from "Error at File:
// VLHandler , Line: __LINE__" when anything is thrown inside.
template <typename Body>
std::int32_t RunGuardedCallback(LoginState* given, Body&& body) noexcept {
  LoginState* state = LoginStateInUse(given);
  if (state == nullptr) return -1;
  try {
    return body(*state);
  } catch (...) {
    RecordCallbackFailure(state);
    return -1;
  }
}

}  // namespace vl
