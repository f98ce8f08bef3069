// The start-up record, the start-up callbacks in the host's order, the
// language flag and unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_binding.h"
#include "host/language.h"
#include "plugin/handler_registration.h"
#include "plugin/startup_callbacks.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

using hostsim::HostPolicy;
using hostsim::HostSimulator;
using hostsim::PlugInSession;

class StartupTest : public PlugInTest {};

TEST_F(StartupTest, StartUpRecordNamesThePlugInAndItsFourCallbacksInOrder) {
  ASSERT_EQ(Handshake(), 1);
  host_.ClearCalls();
  ASSERT_EQ(session_.ProvideStartup(), 1);

  const host::StartupRecord& record = session_.StartupRecord();
  EXPECT_EQ(host_.AtomName(record.nameAtom), "TVRL:Veltrum");
  for (std::uint8_t b : record.host) EXPECT_EQ(b, PlugInSession::kHostBytes) << "the host's bytes were touched";
  EXPECT_EQ(host_.FunctionOf(record.exportTables), reinterpret_cast<void*>(&StartupExportTables));
  EXPECT_EQ(host_.FunctionOf(record.importTables), reinterpret_cast<void*>(&StartupImportTables));
  EXPECT_EQ(host_.FunctionOf(record.initialize), reinterpret_cast<void*>(&StartupInitialize));
  EXPECT_EQ(host_.FunctionOf(record.unload), reinterpret_cast<void*>(&StartupUnload));

  const std::vector<std::string> expected = {"Core.5 \"TVRL:Veltrum\"", "Core.8", "Core.8", "Core.8", "Core.8",
                                             "Core.5 \"Product\"", "Core.11 Product"};
  EXPECT_EQ(host_.Calls(), expected);
  // The wrappers were made in record order.
  const auto& callbacks = host_.Callbacks();
  ASSERT_GE(callbacks.size(), 4u);
  EXPECT_EQ(&callbacks[callbacks.size() - 4], record.exportTables);
  EXPECT_EQ(&callbacks[callbacks.size() - 1], record.unload);
}

TEST_F(StartupTest, StartUpRecordOfAnotherVersionIsLeftAlone) {
  ASSERT_EQ(Handshake(), 1);
  host_.ClearCalls();
  EXPECT_EQ(session_.ProvideStartup(0x30000), 0);
  EXPECT_EQ(session_.StartupRecord().nameAtom, host::kNullAtom);
  EXPECT_EQ(session_.StartupRecord().initialize, nullptr);
  EXPECT_TRUE(host_.Calls().empty());
}

TEST_F(StartupTest, FullStartUpRegistersTheHandlerAndUnloadTakesEverythingBack) {
  LoadFully();
  EXPECT_NE(gHftPubSec, nullptr);
  EXPECT_NE(gHftDigSig, nullptr);
  EXPECT_NE(gHftForms, nullptr);
  ASSERT_EQ(host_.EventHandlers().size(), 2u);
  EXPECT_EQ(host_.EventHandlers()[0].event, 0);
  EXPECT_EQ(host_.EventHandlers()[1].event, 4);
  EXPECT_NE(host_.EventHandlers()[0].callback, host_.EventHandlers()[1].callback) << "each event has its own";
  EXPECT_EQ(host_.EventHandlers()[0].function, reinterpret_cast<void*>(&IgnoreEvent));
  EXPECT_EQ(host_.Handler(), &gHandlerRecord);
  EXPECT_TRUE(gInitMarker);

  EXPECT_EQ(session_.Unload(), 1);
  EXPECT_TRUE(host_.EventHandlers().empty());
  EXPECT_EQ(host_.Handler(), nullptr);
  EXPECT_FALSE(gInitMarker);
  EXPECT_EQ(host_.HandlerUnregistrations(), 1);
  EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
}

// The reset between tests restores the values the definitions give, so this
// checks the definitions themselves.
TEST_F(StartupTest, LoadedStateHasNoTablesAndTheNullHandlerName) {
  EXPECT_EQ(gHandlerNameAtom, host::kNullAtom);
  EXPECT_EQ(gKorean, 1);
  EXPECT_EQ(gHftCore, nullptr);
  EXPECT_EQ(gHftAcroSupport, nullptr);
  EXPECT_EQ(gAcroSupportVersion, 0u);
  EXPECT_EQ(gHftPubSec, nullptr);
  EXPECT_EQ(gHandlerRecordFilled, 0);
  EXPECT_FALSE(gInitMarker);
}

TEST_F(StartupTest, LanguageFlagFollowsTheHostLanguage) {
  EXPECT_EQ(gKorean, 1) << "Korean is in force before initialisation";
  const struct {
    const char* code;
    std::uint8_t korean;
  } cases[] = {{"KOR", 1}, {"KORE", 1}, {"kor", 0}, {"ENU", 0}, {"KO", 0}, {"", 0}, {"JPN", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ResetPlugInCoreForTesting();
    host_.Policy().language = c.code;
    hostsim::PlugInSession session(host_, &::PlugInMain, kHostWindow, kModuleInstance);
    ASSERT_TRUE(session.Load());
    EXPECT_EQ(gKorean, c.korean);
    session.Unload();
  }
}

TEST_F(StartupTest, ImportStopsAtTheFirstMissingSignatureTable) {
  host_.Policy().tables.erase("DigSigHFT");
  ASSERT_EQ(Handshake(), 1);
  ASSERT_EQ(session_.ProvideStartup(), 1);
  ASSERT_EQ(session_.ExportTables(), 1);
  EXPECT_EQ(session_.ImportTables(), 0);
  EXPECT_NE(gHftPubSec, nullptr);
  EXPECT_EQ(gHftDigSig, nullptr);
  EXPECT_FALSE(WasRequested("Forms"));

  // A host that initialises all the same: registration is refused, yet
  // unload still runs the unregistration and releases the marker.
  EXPECT_EQ(session_.Initialize(), 0);
  EXPECT_EQ(host_.HandlerRegistrations(), 0);
  EXPECT_EQ(host_.EventHandlers().size(), 2u);
  EXPECT_TRUE(gInitMarker);
  EXPECT_EQ(session_.Unload(), 1);
  EXPECT_FALSE(gInitMarker);
  EXPECT_TRUE(host_.EventHandlers().empty());
  EXPECT_EQ(host_.HandlerUnregistrations(), 0);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(StartupTest, UnloadWithoutInitialisationOnlyUnregistersTheEvents) {
  ASSERT_EQ(Handshake(), 1);
  ASSERT_EQ(session_.ProvideStartup(), 1);
  host_.ClearCalls();
  EXPECT_EQ(session_.Unload(), 1);
  const std::vector<std::string> expected = {"Core.8", "AcroView.42 0", "Core.8", "AcroView.42 4"};
  EXPECT_EQ(host_.Calls(), expected);
}

TEST_F(StartupTest, ExportTablesOffersNothing) {
  ASSERT_EQ(Handshake(), 1);
  ASSERT_EQ(session_.ProvideStartup(), 1);
  host_.ClearCalls();
  EXPECT_EQ(session_.ExportTables(), 1);
  EXPECT_TRUE(host_.Calls().empty());
}

}  // namespace
}  // namespace vl::testing
