// The login state callbacks, called by the host through the registered
// handler record.
#include <gtest/gtest.h>

#include "plugin/handler_registration.h"
#include "plugin/login_state.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

class LoginStateTest : public PlugInTest {
 protected:
  void SetUp() override { LoadFully(); }
  void TearDown() override { session_.Unload(); }

  const host::SignatureHandlerRecord& Record() { return *host_.Handler(); }

  std::int32_t Check(host::LoginStateHandle state, std::uint32_t operation, host::Bool16 allowLogin) {
    return host_.Invoke<hf::CheckOperationReadyFn>(Record().checkOperationReady, state, nullptr, operation, nullptr,
                                                   nullptr, allowLogin);
  }
  std::int32_t Query(host::LoginStateHandle state, std::uint32_t operation) {
    return host_.Invoke<hf::QueryOperationReadyFn>(Record().queryOperationReady, state, operation);
  }
  std::int32_t LogInWith(host::LoginStateHandle state, host::Bool16 flag) {
    return host_.Invoke<hf::LogInFn>(Record().logIn, state, nullptr, nullptr, flag);
  }
  host::LoginStateHandle NewState() { return host_.Invoke<hf::NewLoginStateFn>(Record().newLoginState); }
  void FreeState(host::LoginStateHandle state) { host_.Invoke<hf::FreeLoginStateFn>(Record().freeLoginState, state); }
};

// Readiness by operation: N no, Y yes, L needs a login, I yes if logged in.
TEST_F(LoginStateTest, ReadinessByOperationNumber) {
  constexpr char kCheck[] = "YLYLYLYLNLYLLYYYYYY";
  constexpr char kQuery[] = "YIIIYYYINIYIIYYNNNN";
  for (std::uint32_t op = 0; op < 19; ++op) {
    SCOPED_TRACE("operation " + std::to_string(op));
    host::LoginStateHandle out = NewState();
    host::LoginStateHandle in = NewState();
    in->loggedIn = 1;

    switch (kCheck[op]) {
      case 'Y':
        EXPECT_EQ(Check(out, op, 0), 1);
        break;
      case 'N':
        EXPECT_EQ(Check(in, op, 1), 0) << "not supported even when logged in";
        break;
      case 'L':
        EXPECT_EQ(Check(in, op, 0), 1);
        EXPECT_EQ(Check(out, op, 0), -1);
        EXPECT_EQ(out->loggedIn, 0u);
        EXPECT_EQ(Check(out, op, 1), 1) << "logging in is allowed";
        EXPECT_EQ(out->loggedIn, 1u);
        break;
    }
    host::LoginStateHandle fresh = NewState();
    switch (kQuery[op]) {
      case 'Y':
        EXPECT_EQ(Query(fresh, op), 1);
        break;
      case 'N':
        EXPECT_EQ(Query(in, op), 0);
        break;
      case 'I':
        EXPECT_EQ(Query(fresh, op), 0);
        EXPECT_EQ(Query(in, op), 1);
        break;
    }
    EXPECT_EQ(fresh->loggedIn, 0u) << "the query never logs in";
    for (auto state : {out, in, fresh}) FreeState(state);
  }
  for (std::uint32_t op : {19u, 20u, 0x7fffffffu, 0xffffffffu}) {
    EXPECT_EQ(Check(nullptr, op, 1), 0);
    EXPECT_EQ(Query(nullptr, op), 0);
  }
}

TEST_F(LoginStateTest, FailedLoginKeepsTheHostsErrorValue) {
  host::LoginStateHandle state = NewState();
  EXPECT_EQ(Check(state, 1, 0), -1);
  const host::ErrorValue first = state->lastError;
  ASSERT_NE(first, 0);
  EXPECT_EQ(host_.ErrorMessage(first), "Error at File: VLHandler , Line: __LINE__");

  EXPECT_EQ(Check(state, 2, 0), 1);
  EXPECT_EQ(state->lastError, first) << "a success never clears it";
  EXPECT_EQ(Check(state, 3, 0), -1);
  EXPECT_NE(state->lastError, first) << "a later failure replaces it";
  EXPECT_EQ(gLoginState->lastError, 0) << "only the state in use records it";
  FreeState(state);
}

TEST_F(LoginStateTest, NullStateMeansTheRecordsOwn) {
  EXPECT_EQ(Check(nullptr, 1, 0), -1);
  EXPECT_NE(gLoginState->lastError, 0);
  EXPECT_EQ(LogInWith(nullptr, 0), 0);
  EXPECT_EQ(gLoginState->loggedIn, 0u);
  EXPECT_EQ(LogInWith(nullptr, 1), 1);
  EXPECT_EQ(gLoginState->loggedIn, 1u);
  EXPECT_EQ(LogInWith(nullptr, 0), 0);
  EXPECT_EQ(gLoginState->loggedIn, 1u) << "nothing logs out";
  EXPECT_EQ(Query(nullptr, 1), 1);
  EXPECT_EQ(host_.Invoke<hf::ConfirmLoginStateFn>(Record().confirmLoginState, nullptr), 1);
  EXPECT_EQ(host_.Invoke<hf::VerifyLoginStateFn>(Record().verifyLoginState, nullptr), 0);
}

// The host passes 32-bit words; the flag is a 16-bit boolean. The calls go
// through deliberately wider types, which clang's function sanitizer reports.
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
void CallWithWideFlags(const hostsim::HostSimulator& host, const host::SignatureHandlerRecord& record,
                       host::LoginStateHandle state) {
  using WideCheckFn = std::int32_t(VL_HOSTCALL*)(host::LoginStateHandle, void*, std::uint32_t, void*, void*,
                                                 std::uint32_t);
  using WideLogInFn = std::int32_t(VL_HOSTCALL*)(host::LoginStateHandle, void*, void*, std::uint32_t);
  auto check = reinterpret_cast<WideCheckFn>(host.FunctionOf(record.checkOperationReady));
  auto logIn = reinterpret_cast<WideLogInFn>(host.FunctionOf(record.logIn));
  EXPECT_EQ(check(state, nullptr, 1u, nullptr, nullptr, 0x10000u), -1);
  EXPECT_EQ(logIn(state, nullptr, nullptr, 0x10000u), 0);
  EXPECT_EQ(state->loggedIn, 0u);
  EXPECT_EQ(logIn(state, nullptr, nullptr, 0x10001u), 1);
}

TEST_F(LoginStateTest, FlagArgumentsCountOnlyTheirLow16Bits) {
  host::LoginStateHandle state = NewState();
  CallWithWideFlags(host_, Record(), state);
  FreeState(state);
}

TEST_F(LoginStateTest, AcceptanceTests) {
  const auto third = [&](std::int32_t v) {
    return host_.Invoke<hf::AcceptIfThirdFlaggedFn>(Record().acceptIfThirdFlagged, nullptr, nullptr, v);
  };
  const auto all = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    return host_.Invoke<hf::AcceptIfAllFlaggedFn>(Record().acceptIfAllFlagged, nullptr, a, nullptr, b, c);
  };
  const auto one = [&](std::int32_t v) {
    return host_.Invoke<hf::AcceptIfFlaggedFn>(Record().acceptIfFlagged, nullptr, v);
  };
  EXPECT_EQ(third(1), 1);
  EXPECT_EQ(third(-5), 1);
  EXPECT_EQ(third(0), -1);
  EXPECT_EQ(all(1, 1, 1), 0);
  EXPECT_EQ(all(1, 0, 1), -1);
  EXPECT_EQ(all(0, 1, 1), -1);
  EXPECT_EQ(all(1, 1, 0), -1);
  EXPECT_EQ(one(7), 1);
  EXPECT_EQ(one(0), -1);
}

TEST_F(LoginStateTest, FreeingTheRecordsOwnStateLeavesItToUnregistration) {
  LoginState* own = gLoginState;
  FreeState(own);
  FreeState(nullptr);
  EXPECT_EQ(gLoginState, own);
  EXPECT_EQ(own->hasUserInterface, 1) << "the record's state is still alive";
}

// Without a registered record there is no state to fall back on.
TEST(LoginStateWithoutRecordTest, EveryCallbackAnswersItsFailureValue) {
  ResetPlugInCoreForTesting();
  EXPECT_EQ(CheckOperationReady(nullptr, nullptr, 0, nullptr, nullptr, 1), -1);
  EXPECT_EQ(ConfirmLoginState(nullptr), -1);
  EXPECT_EQ(QueryOperationReady(nullptr, 0), -1);
  EXPECT_EQ(VerifyLoginState(nullptr), -2);
  EXPECT_EQ(LogIn(nullptr, nullptr, nullptr, 1), -1);
  EXPECT_EQ(AcceptIfThirdFlagged(nullptr, nullptr, 1), -1);
  EXPECT_EQ(AcceptIfAllFlagged(nullptr, 1, nullptr, 1, 1), -1);
  EXPECT_EQ(AcceptIfFlagged(nullptr, 1), -1);
  FreeLoginState(nullptr);
  LoginState* made = NewLoginState();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->loggedIn, 0u);
  EXPECT_EQ(made->hasUserInterface, 1);
  EXPECT_EQ(ConfirmLoginState(made), 1);
  EXPECT_EQ(VerifyLoginState(made), 0);
  FreeLoginState(made);
}

}  // namespace
}  // namespace vl::testing
