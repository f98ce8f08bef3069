// Loads the real VLHandler.api the way the host does, with LoadLibrary and
// GetProcAddress, and drives it through handshake, registration and unload
// against the in-memory host.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "tests/plugin/table_requests.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

class PlugInDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
  }

  // A host that never raises into the DLL.
  static hostsim::HostPolicy Policy() {
    hostsim::HostPolicy policy = hostsim::HostPolicy::Current();
    policy.raiseMisuse = false;
    return policy;
  }

  std::unique_ptr<hostsim::PlugInModule> module_;
};

TEST_F(PlugInDllTest, ExportsItsEntryPointsUndecorated) {
  auto* module = static_cast<HMODULE>(module_->Instance());
  EXPECT_NE(GetProcAddress(module, "PlugInMain"), nullptr);
  EXPECT_NE(GetProcAddress(module, "OPENSSL_Applink"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "_PlugInMain"), nullptr);
}

TEST_F(PlugInDllTest, LoadsRegistersTheHandlerAndUnloadsCleanly) {
  hostsim::HostSimulator host;
  host.Policy().raiseMisuse = false;
  host.Policy().language = "KOR";
  hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
  ASSERT_TRUE(session.Load());
  EXPECT_EQ(session.AnsweredVersion(), 0x20000u);
  EXPECT_EQ(host.AtomName(session.StartupRecord().nameAtom), "TVRL:Veltrum");

  const host::SignatureHandlerRecord* record = host.Handler();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->size, 148u);
  EXPECT_NE(record->loginState, nullptr);
  EXPECT_EQ(host.LiveCallbacksIn(*record), 23);
  EXPECT_EQ(host.EventHandlers().size(), 2u);

  // A handler callback called through its wrapper, across the DLL boundary.
  namespace hf = host::handler;
  EXPECT_EQ(host.Invoke<hf::QueryOperationReadyFn>(record->queryOperationReady, nullptr, 1u), 0);
  EXPECT_EQ(host.Invoke<hf::LogInFn>(record->logIn, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(host.Invoke<hf::QueryOperationReadyFn>(record->queryOperationReady, nullptr, 1u), 1);
  EXPECT_EQ(host.Invoke<hf::VerifyLoginStateFn>(record->verifyLoginState, nullptr), 0);

  const std::size_t destroyedBefore = host.CallbacksDestroyed();
  EXPECT_EQ(session.Unload(), 1);
  EXPECT_EQ(host.CallbacksDestroyed() - destroyedBefore, 23u);
  EXPECT_EQ(host.Handler(), nullptr);
  EXPECT_TRUE(host.EventHandlers().empty());
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(PlugInDllTest, AsksForEachTableByTheListInOrderAndUsesTheCoreItWasGranted) {
  {
    hostsim::HostSimulator host(Policy());
    hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
    ASSERT_TRUE(session.Load());
    EXPECT_EQ(TableCalls(host), ExpectedTableCallsOfACurrentHost());
    EXPECT_EQ(session.Unload(), 1);
    EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
  }

  // A host that cannot tell AcroSupport's version.
  hostsim::HostPolicy policy = Policy();
  policy.tables["AcroSupport"].reported = -1;
  hostsim::HostSimulator unsure(policy);
  hostsim::PlugInSession refused(unsure, module_->Main(), nullptr, module_->Instance());
  EXPECT_FALSE(refused.Load());
  const std::vector<std::string> calls = {"Core.10 AcroSupport 0x60000", "AcroSupport.103 AcroSupport",
                                          "Core.10 AcroSupport 0x80000", "AcroSupport.103 AcroSupport",
                                          "Core.10 Core 0x50001"};
  EXPECT_EQ(TableCalls(unsure), calls);
}

TEST_F(PlugInDllTest, HostsAtTheEdgesOfTheDirectRequestLoadCleanly) {
  const struct {
    const char* why;
    const char* table;
    hostsim::TableGrant grant;
  } cases[] = {
      {"AcroSupport reports exactly 0x60000", "AcroSupport", [] {
         hostsim::TableGrant grant = hostsim::TableGrant::UpTo(0x90000);
         grant.reported = 0x60000;
         return grant;
       }()},
      {"Core granted only at 0x50000", "Core", hostsim::TableGrant::Only({0x50000})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    hostsim::HostPolicy policy = Policy();
    policy.tables[c.table] = c.grant;
    hostsim::HostSimulator host(policy);
    hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
    EXPECT_TRUE(session.Load());
    EXPECT_EQ(session.Unload(), 1);
    EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
  }
}

TEST_F(PlugInDllTest, AMissingTableFailsTheHandshakeExactlyWhenItIsRequired) {
  for (const ListedTable& missing : kImportList) {
    SCOPED_TRACE(missing.name);
    hostsim::HostPolicy policy = Policy();
    policy.tables.erase(missing.name);
    hostsim::HostSimulator host(policy);
    hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
    session.CallMain();
    EXPECT_EQ(session.Handshake(), missing.required ? 0 : 1);
    EXPECT_TRUE(host.Problems().empty());
  }
}

TEST_F(PlugInDllTest, ARefusedRecordIsTakenDownAndNeverUnregistered) {
  hostsim::HostPolicy policy = Policy();
  policy.acceptHandler = false;
  hostsim::HostSimulator host(policy);
  hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
  session.Load();
  ASSERT_EQ(session.Steps().size(), 6u);
  EXPECT_EQ(host.HandlerRegistrations(), 1);
  ASSERT_EQ(host.RefusedCallbacks().size(), 23u);
  for (host::Callback callback : host.RefusedCallbacks()) EXPECT_FALSE(host.IsLive(callback));
  EXPECT_EQ(session.Unload(), 1);
  EXPECT_EQ(host.HandlerUnregistrations(), 0);
  EXPECT_TRUE(host.EventHandlers().empty());
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(PlugInDllTest, RefusedHandshakeStoresNothing) {
  hostsim::HostSimulator host;
  host.Policy().raiseMisuse = false;
  host.Policy().tables.erase("ASExtra");
  hostsim::PlugInSession session(host, module_->Main(), nullptr, module_->Instance());
  EXPECT_EQ(session.CallMain(), 1);
  EXPECT_EQ(session.Handshake(), 0);
  EXPECT_EQ(session.HandshakeRecord().provideStartup, nullptr);
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugIn);
}
