// The handler's property callbacks: the key tables, the login state they
// read, the host's list of stored appearances and the last error.
#include <gtest/gtest.h>

#include "host/host_binding.h"
#include "hostsim/properties_report.h"
#include "plugin/handler_registration.h"
#include "plugin/login_state.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

class PropertiesTest : public HandlerTest {
 protected:
  host::Bool16 Bool(LoginState* state, const char* key, host::Bool16 fallback) {
    return host_.Invoke<hf::AnswerBoolPropertyFn>(Record().answerBoolProperty, state, key, fallback);
  }
  std::string Atom(const char* key) {
    const host::Atom atom = host_.Invoke<hf::AnswerAtomPropertyFn>(Record().answerAtomProperty, nullptr, key);
    return atom == host::kNullAtom ? "(null)" : host_.AtomName(atom);
  }
  std::int32_t Int(const char* key, std::int32_t fallback) {
    return host_.Invoke<hf::AnswerIntPropertyFn>(Record().answerIntProperty, nullptr, key, fallback);
  }
  std::string Text(const char* key, std::int32_t index, LoginState* state = nullptr) {
    return hostsim::DescribeTextAnswer(
        host_, host_.Invoke<hf::AnswerTextPropertyFn>(Record().answerTextProperty, state, key, index));
  }
};

TEST_F(PropertiesTest, KeyTablesAnswerWhateverTheDefault) {
  LoginState loggedIn;
  loggedIn.loggedIn = 1;
  LoginState withoutInterface;
  withoutInterface.hasUserInterface = 0;
  const struct {
    const char* key;
    int answer;  // -1: the default
    int loggedInAnswer;
  } cases[] = {
      {"signVisible", 1, 1},
      {"signInvisible", 1, 1},
      {"signAuthor", 1, 1},
      {"docEncrypt", 0, 0},
      {"docDecrypt", 0, 0},
      {"exportContact", 1, 1},
      {"signPKCS1", 1, 1},
      {"signPKCS7", 0, 0},
      {"signPKCS1Digest", 0, 0},
      {"signPKCS7DetachedDigest", 0, 0},
      {"signETSIPAdESDetachedDigest", 0, 0},
      {"signFDF", 1, 1},
      {"signCustomAP", 1, 1},
      {"isLoggedIn", 0, 1},
      {"userInterface", 1, 1},
      {"SignVisible", -1, -1},  // case matters
      {"signVisible ", -1, -1},
      {"signPKCS", -1, -1},
      {"", -1, -1},
      {nullptr, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key == nullptr ? "(null)" : c.key);
    for (host::Bool16 fallback : {0, 1, 7}) {
      const int byDefault = fallback != 0 ? 1 : 0;
      EXPECT_EQ(Bool(nullptr, c.key, fallback), c.answer < 0 ? byDefault : c.answer);
      EXPECT_EQ(Bool(&loggedIn, c.key, fallback), c.loggedInAnswer < 0 ? byDefault : c.loggedInAnswer);
    }
  }
  EXPECT_EQ(Bool(&withoutInterface, "userInterface", 1), 0);

  for (const char* key : {"DigSigHandlerName", "PubSecHandlerName"}) EXPECT_EQ(Atom(key), "TVRL:Veltrum");
  for (const char* key : {"uiName", "digSigHandlerName", "version", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(Atom(key), "(null)");
  }
  EXPECT_EQ(Int("version", -5), 1);
  EXPECT_EQ(Int("Version", -5), -5);
  EXPECT_EQ(Int("signVisible", -5), -5);
  EXPECT_EQ(Int(nullptr, -5), -5);
  for (const char* key : {"PubSecHandlerName", "DigSigHandlerName", "uiName"}) {
    EXPECT_EQ(Text(key, 0), "\"TVRL:Veltrum\"") << key;
  }
  for (const char* key : {"loginPath", "loginName", "UIName", "version", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(Text(key, 0, &loggedIn), "(no text)") << (key ? key : "(null)");
  }
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(PropertiesTest, WithoutAnyLoginStateOnlyTheNameAndVersionKeysAreAnswered) {
  const hostsim::PropertyCallbacks callbacks = hostsim::PropertyCallbacks::Of(host_, Record());
  host_.Appearances().stored = {"Stamp"};
  session_.Unload();
  ASSERT_EQ(gLoginState, nullptr);
  auto answerBool = reinterpret_cast<hf::AnswerBoolPropertyFn>(callbacks.answerBool);
  auto answerInt = reinterpret_cast<hf::AnswerIntPropertyFn>(callbacks.answerInt);
  auto answerText = reinterpret_cast<hf::AnswerTextPropertyFn>(callbacks.answerText);
  auto answerAtom = reinterpret_cast<hf::AnswerAtomPropertyFn>(callbacks.answerAtom);
  EXPECT_EQ(answerBool(nullptr, "signVisible", 0), 0);
  EXPECT_EQ(answerBool(nullptr, "docEncrypt", 1), 1);
  EXPECT_EQ(answerInt(nullptr, "version", 9), 1);
  EXPECT_EQ(answerInt(nullptr, "appearances", 9), 9);
  EXPECT_EQ(hostsim::DescribeTextAnswer(host_, answerText(nullptr, "uiName", 0)), "\"TVRL:Veltrum\"");
  EXPECT_EQ(answerText(nullptr, "appearances", 0), nullptr);
  EXPECT_EQ(answerText(nullptr, "exception", -1), nullptr);
  EXPECT_EQ(host_.AtomName(answerAtom(nullptr, "PubSecHandlerName")), "TVRL:Veltrum");
  EXPECT_EQ(host_.Appearances().ListsOpened(), 0u);
}

TEST_F(PropertiesTest, StoredAppearancesAreListedWithTheListOpenedAndClosedOncePerCall) {
  host_.Appearances().stored = {"Office stamp", "Blue ink", "Initials only"};
  const struct {
    const char* what;
    std::int32_t index;  // -2: the integer callback
    std::string answer;
  } cases[] = {
      {"count", -2, "3"},
      {"first", 0, "\"Office stamp\""},
      {"third", 2, "\"Initials only\""},
      {"past the end", 3, "(no text)"},
      {"index -1", -1, "(no text)"},
      {"far past the end", 0x7fffffff, "(no text)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host_.ClearCalls();
    const std::size_t opened = host_.Appearances().ListsOpened();
    const std::string answer = c.index == -2 ? std::to_string(Int("appearances", -1)) : Text("appearances", c.index);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(host_.Appearances().ListsOpened(), opened + 1);
    EXPECT_EQ(host_.Appearances().ListsLeftOpen(), 0u);
    EXPECT_EQ(CountCalls("PubSecHFT.8 0 1"), 1u);
    EXPECT_EQ(CountCalls("PubSecHFT.11"), 1u);
    EXPECT_EQ(CountCalls("PubSecHFT.9"), 1u);
    EXPECT_EQ(host_.Calls().back(), "PubSecHFT.9");
  }
  host_.Appearances().stored.clear();
  EXPECT_EQ(Int("appearances", -1), 0);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(PropertiesTest, ExceptionAnswersTheLastErrorAndTheFixedMessageOnlyAfterAFailure) {
  EXPECT_EQ(Text("exception", -1), "(no text)");  // lastError 0 tests as no error
  EXPECT_EQ(Text("exception", 0), "(no text)");
  ASSERT_EQ(host_.Invoke<hf::CheckOperationReadyFn>(Record().checkOperationReady, nullptr, nullptr, 1u, nullptr,
                                                    nullptr, 0),
            -1);
  const std::string failure = "error value 0x40000001 (\"Error at File: VLHandler , Line: __LINE__\")";
  EXPECT_EQ(Text("exception", 0), failure);
  EXPECT_EQ(Text("exception", 5), failure);
  EXPECT_EQ(Text("exception", -1), "\"A parameter had an incorrect value. \"");
  EXPECT_EQ(CountCalls("ASExtra.90 0x40000001"), 3u);
  // A login state without a failure of its own.
  LoginState fresh;
  EXPECT_EQ(Text("exception", -1, &fresh), "(no text)");
}

TEST_F(PropertiesTest, AFailingHostOperationGivesTheDefault) {
  host_.Appearances().stored = {"Stamp"};
  const host::Table pubSec = gHftPubSec;
  gHftPubSec = nullptr;  // the host's list cannot be reached
  EXPECT_EQ(Int("appearances", -3), -3);
  EXPECT_EQ(Text("appearances", 0), "(no text)");
  gHftPubSec = pubSec;
  EXPECT_EQ(Int("appearances", -3), 1);
}

}  // namespace
}  // namespace vl::testing
