// Loads the real VLHandler.api the way the host does, with LoadLibrary and
// GetProcAddress, and drives it through handshake, registration and unload
// against the in-memory host.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"

namespace vl::testing {
namespace {

std::string gPlugInPath;

class PlugInDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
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
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: plugin_dll_test PATH\\VLHandler.api\n");
    return 2;
  }
  vl::testing::gPlugInPath = argv[1];
  return RUN_ALL_TESTS();
}
