// The signature handler record: where each callback goes, the wrappers the
// host makes for them, and taking the record back.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/host_binding.h"
#include "plugin/handler_callbacks.h"
#include "plugin/handler_registration.h"
#include "plugin/login_state.h"
#include "plugin/startup_callbacks.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

std::uint32_t WordAt(const host::SignatureHandlerRecord& record, std::size_t position) {
  std::uint32_t word;
  std::memcpy(&word, reinterpret_cast<const std::uint8_t*>(&record) + position, sizeof word);
  return word;
}

template <typename Function>
void* AsVoid(Function* function) {
  return reinterpret_cast<void*>(function);
}

class RegistrationTest : public PlugInTest {
 protected:
  // Handshake and tables, stopping before initialisation.
  void ImportEverything() {
    ASSERT_EQ(Handshake(), 1);
    ASSERT_EQ(session_.ProvideStartup(), 1);
    ASSERT_EQ(session_.ImportTables(), 1);
  }

  std::set<host::Callback> LiveSlots() const {
    std::set<host::Callback> live;
    const host::Callback* slots = &gHandlerRecord.newLoginState;
    for (int i = 0; i < host::kHandlerRecordCallbackSlots; ++i) {
      if (slots[i] != nullptr) live.insert(slots[i]);
    }
    return live;
  }
};

TEST_F(RegistrationTest, RecordHoldsTheSizeTheLoginStateAnd23Wrappers) {
  ImportEverything();
  ASSERT_TRUE(RegisterSignatureHandler());
  const host::SignatureHandlerRecord& record = gHandlerRecord;

  EXPECT_EQ(WordAt(record, 0), 148u);
  for (std::size_t position : {4u, 8u, 12u, 72u, 80u, 104u, 120u, 124u, 128u, 132u, 136u, 140u}) {
    EXPECT_EQ(WordAt(record, position), 0u) << "position " << position;
  }
  LoginState* login = record.loginState;
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login, gLoginState);
  EXPECT_EQ(login->hasUserInterface, 1);
  EXPECT_EQ(login->loggedIn, 0u);
  EXPECT_EQ(login->lastError, 0);

  const struct {
    host::Callback slot;
    void* function;
  } expected[] = {
      {record.newLoginState, AsVoid(&NewLoginState)},
      {record.freeLoginState, AsVoid(&FreeLoginState)},
      {record.answerBoolProperty, AsVoid(&AnswerBoolProperty)},
      {record.answerAtomProperty, AsVoid(&AnswerAtomProperty)},
      {record.answerIntProperty, AsVoid(&AnswerIntProperty)},
      {record.answerTextProperty, AsVoid(&AnswerTextProperty)},
      {record.checkOperationReady, AsVoid(&CheckOperationReady)},
      {record.confirmLoginState, AsVoid(&ConfirmLoginState)},
      {record.queryOperationReady, AsVoid(&QueryOperationReady)},
      {record.verifyLoginState, AsVoid(&VerifyLoginState)},
      {record.putSignerCertificate, AsVoid(&PutSignerCertificate)},
      {record.logIn, AsVoid(&LogIn)},
      {record.makeSignatureValue, AsVoid(&MakeSignatureValue)},
      {record.validateSignature, AsVoid(&ValidateSignatureGuarded)},
      {record.showSigPropDialog, AsVoid(&ShowSigPropDialog)},
      {record.answerSigValText, AsVoid(&AnswerSigValText)},
      {record.getAppearanceTemplate, AsVoid(&GetAppearanceTemplate)},
      {record.getAppearanceStateName, AsVoid(&GetAppearanceStateName)},
      {record.createAppearanceXObject, AsVoid(&CreateAppearanceXObject)},
      {record.acceptIfThirdFlagged, AsVoid(&AcceptIfThirdFlagged)},
      {record.acceptIfAllFlagged, AsVoid(&AcceptIfAllFlagged)},
      {record.acceptIfFlagged, AsVoid(&AcceptIfFlagged)},
      {record.ignoreEvent, AsVoid(&IgnoreEvent)},
  };
  for (const auto& e : expected) {
    EXPECT_TRUE(host_.IsLive(e.slot)) << "a slot holds no host-made wrapper";
    EXPECT_EQ(host_.FunctionOf(e.slot), e.function);
  }
  EXPECT_EQ(LiveSlots().size(), 23u) << "exactly 23 distinct wrappers";
  EXPECT_EQ(host_.Handler(), &record);
  EXPECT_EQ(host_.AtomName(gHandlerNameAtom), "TVRL:Veltrum");
}

TEST_F(RegistrationTest, SecondRegistrationChangesNothing) {
  ImportEverything();
  ASSERT_TRUE(RegisterSignatureHandler());
  LoginState* login = gLoginState;
  const std::size_t wrappers = host_.Callbacks().size();
  EXPECT_FALSE(RegisterSignatureHandler());
  EXPECT_EQ(host_.Callbacks().size(), wrappers);
  EXPECT_EQ(gLoginState, login);
  EXPECT_EQ(host_.HandlerRegistrations(), 1);
}

TEST_F(RegistrationTest, UnregistrationDropsTheRecordAndDestroysEachWrapperOnce) {
  ImportEverything();
  ASSERT_TRUE(RegisterSignatureHandler());
  const std::set<host::Callback> wrappers = LiveSlots();
  host_.ClearCalls();

  UnregisterSignatureHandler();
  // The simulator drops the handler only for the address it registered.
  EXPECT_EQ(host_.HandlerUnregistrations(), 1);
  EXPECT_EQ(host_.Handler(), nullptr) << "PubSecHFT.2 got another address than PubSecHFT.1";
  EXPECT_EQ(CountCalls("Core.9"), 23u);
  for (host::Callback wrapper : wrappers) EXPECT_FALSE(host_.IsLive(wrapper));
  EXPECT_TRUE(host_.Problems().empty()) << "a wrapper was destroyed twice or was unknown";
  EXPECT_EQ(gLoginState, nullptr);
  const host::SignatureHandlerRecord zero{};
  EXPECT_EQ(std::memcmp(&gHandlerRecord, &zero, sizeof zero), 0);
  EXPECT_EQ(gHandlerRecordFilled, 0);
  EXPECT_EQ(gHandlerRegistered, 0);

  // A new registration starts afresh: new wrappers, a new login state.
  ASSERT_TRUE(RegisterSignatureHandler());
  for (host::Callback wrapper : LiveSlots()) EXPECT_EQ(wrappers.count(wrapper), 0u);
  EXPECT_EQ(gLoginState->loggedIn, 0u);
}

TEST_F(RegistrationTest, RefusedRecordIsTakenDownWithoutAskingTheHostToDropIt) {
  host_.Policy().acceptHandler = false;
  ImportEverything();
  host_.ClearCalls();
  EXPECT_FALSE(RegisterSignatureHandler());
  EXPECT_EQ(CountCalls("Core.8"), 23u);
  EXPECT_EQ(CountCalls("Core.9"), 23u);
  EXPECT_EQ(CountCalls("PubSecHFT.2"), 0u);
  EXPECT_EQ(host_.HandlerUnregistrations(), 0);
  EXPECT_EQ(host_.CallbacksDestroyed(), 23u);
  EXPECT_EQ(gLoginState, nullptr);
  EXPECT_EQ(gHandlerRecordFilled, 0);
  EXPECT_EQ(gHandlerRegistered, 0);
  EXPECT_EQ(host_.AtomName(gHandlerNameAtom), "TVRL:Veltrum");

  host_.ClearCalls();
  UnregisterSignatureHandler();
  EXPECT_TRUE(host_.Calls().empty());
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(RegistrationTest, RefusedRecordFailsInitialisation) {
  host_.Policy().acceptHandler = false;
  EXPECT_FALSE(session_.Load());
  ASSERT_FALSE(session_.Steps().empty());
  EXPECT_EQ(session_.Steps().back().name, "initialize");
  EXPECT_EQ(session_.Steps().back().result, 0);
  host_.ClearCalls();
  EXPECT_EQ(session_.Unload(), 1);
  EXPECT_EQ(CountCalls("PubSecHFT.2"), 0u);
  EXPECT_EQ(CountCalls("Core.9"), 0u);
}

TEST_F(RegistrationTest, MissingSignatureTableRefusesBeforeTouchingTheRecord) {
  for (const char* missing : {"PubSecHFT", "DigSigHFT", "Forms"}) {
    SCOPED_TRACE(missing);
    ResetPlugInCoreForTesting();
    host_.Policy() = hostsim::HostPolicy::Current();
    host_.Policy().tables.erase(missing);
    ASSERT_EQ(Handshake(), 1);
    ASSERT_EQ(session_.ProvideStartup(), 1);
    session_.ImportTables();
    const std::size_t wrappers = host_.Callbacks().size();
    EXPECT_FALSE(RegisterSignatureHandler());
    EXPECT_EQ(host_.Callbacks().size(), wrappers);
    const host::SignatureHandlerRecord zero{};
    EXPECT_EQ(std::memcmp(&gHandlerRecord, &zero, sizeof zero), 0);
    EXPECT_EQ(host_.AtomName(gHandlerNameAtom), "TVRL:Veltrum");
    host_.ClearCalls();
    UnregisterSignatureHandler();
    EXPECT_TRUE(host_.Calls().empty());
  }
}

}  // namespace
}  // namespace vl::testing
