// What the host simulator reports when a plug-in misuses the start-up
// interface: atoms that are none, a replaced Core table, and a handler
// record taken apart while the host still holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/host_simulator.h"

namespace vl::testing {
namespace {

using hostsim::HostPolicy;
using hostsim::HostSimulator;

template <typename Op, typename... Args>
auto CallThrough(host::Table table, Args... args) {
  return reinterpret_cast<typename Op::Fn>(table[Op::kSelector])(args...);
}

bool Reported(const HostSimulator& host, const std::string& part) {
  for (const std::string& problem : host.Problems()) {
    if (problem.find(part) != std::string::npos) return true;
  }
  return false;
}

HostPolicy WithoutRaising() {
  HostPolicy policy = HostPolicy::Current();
  policy.raiseMisuse = false;
  return policy;
}

TEST(HostStrictnessTest, TableRequestsNeedAnAtomTheHostMade) {
  for (host::Atom atom : {host::Atom{0}, host::Atom{1}, host::kNullAtom, host::Atom{0x7fff}}) {
    SCOPED_TRACE(atom);
    HostSimulator host(WithoutRaising());
    host::Table core = host.CoreTable();
    const host::Atom cos = CallThrough<host::op::CoreAtomFromString>(core, "Cos");
    EXPECT_NE(cos, atom);
    EXPECT_EQ(CallThrough<host::op::CoreGetTable>(core, atom, 0x60000u), nullptr);
    EXPECT_TRUE(Reported(host, "Core.10 with"));
    EXPECT_NE(CallThrough<host::op::CoreGetTable>(core, cos, 0x60000u), nullptr);
    EXPECT_EQ(host.Problems().size(), 1u);
  }
  HostSimulator host;
  EXPECT_THROW(CallThrough<host::op::CoreGetTable>(host.CoreTable(), host::kNullAtom, 1u), hostsim::HostFailure)
      << "raised into a plug-in linked in";
}

TEST(HostStrictnessTest, EachGrantOfCoreIsANewTableAndTheOldOneRetiresOnceTheNewOneIsUsed) {
  HostSimulator host;
  host::Table handshakeCore = host.CoreTable();
  const host::Atom core = CallThrough<host::op::CoreAtomFromString>(handshakeCore, "Core");
  host::Table first = CallThrough<host::op::CoreGetTable>(handshakeCore, core, 0x50000u);
  host::Table second = CallThrough<host::op::CoreGetTable>(handshakeCore, core, 0x50000u);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, handshakeCore);
  EXPECT_NE(second, first);
  EXPECT_TRUE(host.Problems().empty()) << "asking through the handshake's Core until another is used is fine";

  CallThrough<host::op::CoreAtomFromString>(second, "Cos");
  EXPECT_TRUE(host.Problems().empty());
  CallThrough<host::op::CoreAtomFromString>(first, "Cos");
  CallThrough<host::op::CoreMakeCallback>(handshakeCore, host.PlugInHandle(), reinterpret_cast<void*>(&Reported));
  ASSERT_EQ(host.Problems().size(), 2u);
  EXPECT_EQ(host.Problems()[0], "Core.5 \"Cos\" through a Core table that was replaced");
  EXPECT_EQ(host.Problems()[1], "Core.8 through a Core table that was replaced");
}

// A handler record of the test's own, with a callback in each of its first
// three slots and a login state that the host never looks into.
class HandlerRecordTest : public ::testing::Test {
 protected:
  HandlerRecordTest() : host_(WithoutRaising()) {
    record_.size = host::kHandlerRecordSize;
    record_.loginState = reinterpret_cast<LoginState*>(&loginStateStandIn_);
    for (host::Callback* slot : {&record_.newLoginState, &record_.freeLoginState, &record_.ignoreEvent}) {
      *slot = host_.MakeCallback(host_.PlugInHandle(), reinterpret_cast<void*>(&Reported));
    }
  }

  HostSimulator host_;
  host::SignatureHandlerRecord record_{};
  int loginStateStandIn_ = 0;
};

TEST_F(HandlerRecordTest, UnregistrationOfAnIntactRecordIsClean) {
  ASSERT_EQ(host_.RegisterHandler(host_.PlugInHandle(), &record_), 1);
  host_.UnregisterHandler(&record_);
  EXPECT_EQ(host_.Handler(), nullptr);
  EXPECT_TRUE(host_.Problems().empty());
  host_.DestroyCallback(record_.ignoreEvent);
  EXPECT_TRUE(host_.Problems().empty()) << "once dropped, the record's callbacks may go";
}

TEST_F(HandlerRecordTest, WrappersDestroyedBeforeUnregistrationAreReported) {
  ASSERT_EQ(host_.RegisterHandler(host_.PlugInHandle(), &record_), 1);
  host_.DestroyCallback(record_.freeLoginState);
  EXPECT_TRUE(Reported(host_, "Core.9 destroyed a callback of the registered handler record"));
  host_.UnregisterHandler(&record_);
  EXPECT_TRUE(Reported(host_, "PubSecHFT.2 after the record's callbacks were destroyed"));
}

TEST_F(HandlerRecordTest, LoginStateDeletedBeforeUnregistrationIsReported) {
  ASSERT_EQ(host_.RegisterHandler(host_.PlugInHandle(), &record_), 1);
  record_.loginState = nullptr;
  host_.UnregisterHandler(&record_);
  EXPECT_TRUE(Reported(host_, "PubSecHFT.2 after the record's login state was deleted"));
  EXPECT_EQ(host_.Handler(), nullptr);
}

TEST_F(HandlerRecordTest, ARefusedRecordsCallbacksAreKeptForTheCheckThatTheyGo) {
  host_.Policy().acceptHandler = false;
  EXPECT_EQ(host_.RegisterHandler(host_.PlugInHandle(), &record_), 0);
  const std::vector<host::Callback> expected = {record_.newLoginState, record_.freeLoginState, record_.ignoreEvent};
  EXPECT_EQ(host_.RefusedCallbacks(), expected);
  EXPECT_EQ(host_.Handler(), nullptr);
  EXPECT_TRUE(host_.Problems().empty());
}

}  // namespace
}  // namespace vl::testing
