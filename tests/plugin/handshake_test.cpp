// The entry point, the handshake and the import of the host's tables by
// name and version, against hosts that grant different versions.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_binding.h"
#include "plugin/startup_callbacks.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/plugin/table_requests.h"

namespace vl::testing {
namespace {

using hostsim::HostPolicy;
using hostsim::HostSimulator;
using hostsim::PlugInSession;
using hostsim::TableGrant;

TEST(PlugInMainTest, AnswersTheLowerOfHostAndOwnHandshakeVersion) {
  struct Case {
    std::uint32_t hostVersion;
    std::uint32_t answered;
  } cases[] = {{0x10000, 0x10000}, {0x20000, 0x20000}, {0x30000, 0x20000}, {0xffffffff, 0x20000}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(hostsim::Hex(c.hostVersion));
    ResetPlugInCoreForTesting();
    host::StartupData data{kHostWindow, kModuleInstance};
    std::uint32_t version = 0xdeadbeef;
    void* handshake = nullptr;
    EXPECT_EQ(PlugInMain(c.hostVersion, &version, &handshake, &data), 1);
    EXPECT_EQ(version, c.answered);
    EXPECT_EQ(handshake, reinterpret_cast<void*>(&HandshakeWithHost));
    EXPECT_EQ(gHostWindow, kHostWindow);
    EXPECT_EQ(gModuleInstance, kModuleInstance);
  }
  ResetPlugInCoreForTesting();
}

// One handshake against a host shaped by `adjust`.
struct HandshakeCase {
  const char* why;
  std::function<void(HostPolicy&)> adjust;
  std::int32_t expected;
  std::function<void(const HostSimulator&)> check;
};

void RunHandshake(const HandshakeCase& c) {
  SCOPED_TRACE(c.why);
  ResetPlugInCoreForTesting();
  HostPolicy policy = HostPolicy::Current();
  c.adjust(policy);
  HostSimulator host(policy);
  PlugInSession session(host, &::PlugInMain, kHostWindow, kModuleInstance);
  session.CallMain();
  EXPECT_EQ(session.Handshake(), c.expected);
  if (c.check) c.check(host);
  EXPECT_TRUE(host.Problems().empty());
  ResetPlugInCoreForTesting();
}

bool Requested(const HostSimulator& host, const std::string& name) {
  for (const auto& r : host.TableRequests()) {
    if (r.name == name) return true;
  }
  return false;
}

// The table requests and version queries that concern one table.
std::vector<std::string> TableCallsFor(const HostSimulator& host, const std::string& name) {
  std::vector<std::string> calls;
  for (const std::string& call : TableCalls(host)) {
    const std::size_t at = call.find(' ');
    if (call.compare(at + 1, name.size() + 1, name + " ") == 0 || call.compare(at + 1, std::string::npos, name) == 0) {
      calls.push_back(call);
    }
  }
  return calls;
}

TEST(HandshakeTest, ImportsTablesDirectlyOrByFallback) {
  const HandshakeCase cases[] = {
      {"a current host grants every table at the version asked",
       [](HostPolicy&) {}, 1,
       [](const HostSimulator&) {
         EXPECT_EQ(gAcroSupportVersion, 0x90000u);
         EXPECT_EQ(gCoreVersion, 0x90000u);
         EXPECT_NE(gHftCos, nullptr);
         EXPECT_NE(gHftASExtra, nullptr);
         EXPECT_NE(gHftWin, nullptr);
         EXPECT_EQ(gHftPubSec, nullptr) << "the signature tables come later";
       }},
      {"Core granted only at 0x50001 comes through the walk",
       [](HostPolicy& p) { p.tables["Core"] = TableGrant::Only({0x50001}); }, 1,
       [](const HostSimulator&) {
         EXPECT_EQ(gCoreVersion, 0x50001u);
         EXPECT_NE(gHftCore, nullptr);
       }},
      {"PDSysFont, asked at 0x40000, falls back to 0x40005",
       [](HostPolicy& p) { p.tables["PDSysFont"] = TableGrant::Only({0x40005}); }, 1,
       [](const HostSimulator&) { EXPECT_EQ(gPDSysFontVersion, 0x40005u); }},
      {"no version below the one asked is taken",
       [](HostPolicy& p) { p.tables["PDSysFont"] = TableGrant::Only({0x20003}); }, 0,
       [](const HostSimulator& host) {
         EXPECT_EQ(gHftPDSysFont, nullptr);
         for (const auto& r : host.TableRequests()) {
           if (r.name == "PDSysFont") {
             EXPECT_GE(r.version, 0x40000u);
           }
         }
       }},
      {"a host that reports version 0 for a required table refuses it: the table is not kept",
       [](HostPolicy& p) { p.tables["ASExtra"].reported = 0; }, 0,
       [](const HostSimulator& host) {
         EXPECT_EQ(gHftASExtra, nullptr);
         EXPECT_EQ(gASExtraVersion, 0u);
         const std::vector<std::string> asked = {"Core.10 ASExtra 0x60000", "AcroSupport.103 ASExtra"};
         EXPECT_EQ(TableCallsFor(host, "ASExtra"), asked) << "version 0 ends the import without the walk";
       }},
      {"version 0 for an optional table: not kept, and the import goes on",
       [](HostPolicy& p) { p.tables["Win"].reported = 0; }, 1,
       [](const HostSimulator& host) {
         EXPECT_EQ(gHftWin, nullptr);
         EXPECT_EQ(gWinVersion, 0u);
         EXPECT_EQ(TableCallsFor(host, "Win").size(), 2u);
       }},
      {"AcroSupport reporting exactly 0x60000 still gets direct requests",
       [](HostPolicy& p) { p.tables["AcroSupport"].reported = 0x60000; }, 1,
       [](const HostSimulator&) {
         EXPECT_EQ(gAcroSupportVersion, 0x60000u);
         EXPECT_EQ(gCosVersion, 0x90000u) << "the version the host reported for the direct request";
       }},
      {"Core granted only at 0x50000 replaces the handshake's Core",
       [](HostPolicy& p) { p.tables["Core"] = TableGrant::Only({0x50000}); }, 1,
       [](const HostSimulator& host) {
         EXPECT_EQ(gCoreVersion, 0x50000u);
         EXPECT_NE(gHftCore, nullptr);
         EXPECT_EQ(gHftCore, GrantedTable(host, "Core"));
       }},
      {"a direct request answered with -1 goes on to the walk, highest version first",
       [](HostPolicy& p) {
         p.tables["PDSysFont"] = TableGrant::UpTo(0x40005);
         p.tables["PDSysFont"].reported = -1;
       },
       1,
       [](const HostSimulator& host) {
         EXPECT_EQ(gPDSysFontVersion, 0x40005u);
         EXPECT_EQ(gHftPDSysFont, GrantedTable(host, "PDSysFont"));
         const std::vector<std::string> asked = {"Core.10 PDSysFont 0x40000", "AcroSupport.103 PDSysFont",
                                                 "Core.10 PDSysFont 0x50001", "Core.10 PDSysFont 0x50000",
                                                 "Core.10 PDSysFont 0x40005"};
         EXPECT_EQ(TableCallsFor(host, "PDSysFont"), asked);
       }},
      {"a direct request answered with -1 and a walk that finds nothing: the table is not kept",
       [](HostPolicy& p) {
         p.tables["PDSysFont"] = TableGrant::Only({0x40000});
         p.tables["PDSysFont"].reported = -1;
         p.tables["PDSysFont"].requestsGranted = 1;
       },
       0,
       [](const HostSimulator& host) {
         EXPECT_EQ(gHftPDSysFont, nullptr);
         EXPECT_EQ(gPDSysFontVersion, 0u);
         const std::vector<std::string> asked = {"Core.10 PDSysFont 0x40000", "AcroSupport.103 PDSysFont",
                                                 "Core.10 PDSysFont 0x50001", "Core.10 PDSysFont 0x50000",
                                                 "Core.10 PDSysFont 0x40005", "Core.10 PDSysFont 0x40000"};
         EXPECT_EQ(TableCallsFor(host, "PDSysFont"), asked);
         EXPECT_FALSE(Requested(host, "PagePDEContent"));
       }},
      {"missing optional tables leave their pointer null",
       [](HostPolicy& p) {
         p.tables.erase("Win");
         p.tables.erase("PDMetadata");
         p.tables.erase("AcroColorPrivateHFT");
       },
       1,
       [](const HostSimulator&) {
         EXPECT_EQ(gHftWin, nullptr);
         EXPECT_EQ(gWinVersion, 0u);
         EXPECT_EQ(gHftPDMetadata, nullptr);
         EXPECT_EQ(gPDMetadataVersion, 0u);
         EXPECT_EQ(gHftAcroColorPrivate, nullptr);
         EXPECT_NE(gHftASExtra, nullptr);
       }},
      {"a missing Cos stops the import at once",
       [](HostPolicy& p) { p.tables.erase("Cos"); }, 0,
       [](const HostSimulator& host) {
         EXPECT_NE(gHftCore, nullptr);
         EXPECT_EQ(gHftCos, nullptr);
         EXPECT_EQ(gCosVersion, 0u);
         EXPECT_FALSE(Requested(host, "PDModel")) << "later tables are not asked";
       }},
      {"a missing AcroView fails the handshake",
       [](HostPolicy& p) { p.tables.erase("AcroView"); }, 0,
       [](const HostSimulator&) {
         EXPECT_NE(gHftPDSysFont, nullptr) << "tables before the failed one stay set";
         EXPECT_EQ(gHftAcroView, nullptr);
         EXPECT_EQ(gHftPDSWrite, nullptr) << "tables after it are not imported";
       }},
      {"a missing ASExtra fails the handshake", [](HostPolicy& p) { p.tables.erase("ASExtra"); }, 0, nullptr},
      {"a required table below its version fails the handshake",
       [](HostPolicy& p) { p.tables["PDModel"] = TableGrant::UpTo(0x50001); }, 0,
       [](const HostSimulator&) { EXPECT_EQ(gHftPDModel, nullptr); }},
      {"AcroSupport at 0x60000 but not at 0x80000: no table of the list is asked",
       [](HostPolicy& p) { p.tables["AcroSupport"] = TableGrant::UpTo(0x60000); }, 0,
       [](const HostSimulator& host) {
         EXPECT_EQ(gHftAcroSupport, nullptr);
         EXPECT_EQ(gAcroSupportVersion, 0u);
         EXPECT_FALSE(Requested(host, "Core"));
         EXPECT_FALSE(Requested(host, "Cos"));
         EXPECT_NE(gPlugInHandle, nullptr) << "the handle is kept before the failure";
       }},
      {"a host that cannot tell AcroSupport's version: taken as 0x50001, no direct requests after",
       [](HostPolicy& p) { p.tables["AcroSupport"].reported = -1; }, 0,
       [](const HostSimulator& host) {
         EXPECT_NE(gHftAcroSupport, nullptr);
         EXPECT_EQ(gAcroSupportVersion, 0x50001u);
         EXPECT_EQ(gCoreVersion, 0x50001u) << "Core falls back through the walk";
         EXPECT_EQ(gHftCos, nullptr);
         for (const auto& r : host.TableRequests()) {
           if (r.name == "Cos") {
             EXPECT_NE(r.version, 0x60000u) << "Cos was asked directly";
           }
         }
       }},
      {"a host that grants nothing above 0x50001",
       [](HostPolicy& p) {
         for (auto& [name, grant] : p.tables) grant = TableGrant::Only({0x50001});
       },
       0,
       [](const HostSimulator&) {
         EXPECT_EQ(gHftAcroSupport, nullptr);
         EXPECT_EQ(gAcroSupportVersion, 0u);
       }},
  };
  for (const HandshakeCase& c : cases) RunHandshake(c);
}

// The whole sequence of table requests and version queries, from the entry
// point through the import callback.
TEST(HandshakeTest, AsksForEachTableByTheListInOrder) {
  const struct {
    const char* why;
    std::function<void(HostPolicy&)> adjust;
    bool loads;
    std::vector<std::string> calls;
  } cases[] = {
      {"a current host", [](HostPolicy&) {}, true, ExpectedTableCallsOfACurrentHost()},
      {"AcroSupport cannot tell its version: no direct request after it, and the walk cannot reach Cos",
       [](HostPolicy& p) { p.tables["AcroSupport"].reported = -1; }, false,
       {"Core.10 AcroSupport 0x60000", "AcroSupport.103 AcroSupport", "Core.10 AcroSupport 0x80000",
        "AcroSupport.103 AcroSupport", "Core.10 Core 0x50001"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ResetPlugInCoreForTesting();
    HostPolicy policy = HostPolicy::Current();
    c.adjust(policy);
    HostSimulator host(policy);
    PlugInSession session(host, &::PlugInMain, kHostWindow, kModuleInstance);
    EXPECT_EQ(session.Load(), c.loads);
    EXPECT_EQ(TableCalls(host), c.calls);
    EXPECT_EQ(gHftCore, GrantedTable(host, "Core")) << "the Core granted replaces the handshake's";
    EXPECT_NE(gHftCore, session.HandshakeRecord().core);
    if (c.loads) {
      const struct {
        const char* name;
        host::Table table;
      } kept[] = {{"AcroSupport", gHftAcroSupport}, {"Cos", gHftCos}, {"PDModel", gHftPDModel},
                  {"PDFEditWrite", gHftPDFEditWrite}, {"PDFEditRead", gHftPDFEditRead},
                  {"PDSysFont", gHftPDSysFont}, {"PagePDEContent", gHftPagePDEContent},
                  {"AcroView", gHftAcroView}, {"PDSWrite", gHftPDSWrite}, {"PDSRead", gHftPDSRead},
                  {"Win", gHftWin}, {"ASExtra", gHftASExtra}, {"PDMetadata", gHftPDMetadata},
                  {"AcroColorHFT", gHftAcroColor}, {"AcroColorPrivateHFT", gHftAcroColorPrivate},
                  {"PubSecHFT", gHftPubSec}, {"DigSigHFT", gHftDigSig}, {"Forms", gHftForms}};
      for (const auto& k : kept) EXPECT_EQ(k.table, GrantedTable(host, k.name)) << k.name;
      EXPECT_EQ(session.Unload(), 1);
    }
    EXPECT_TRUE(host.Problems().empty()) << host.Problems().front();
  }
  ResetPlugInCoreForTesting();
}

TEST(HandshakeTest, AMissingTableFailsTheHandshakeExactlyWhenItIsRequired) {
  for (std::size_t i = 0; i < std::size(kImportList); ++i) {
    const ListedTable& missing = kImportList[i];
    const char* next = missing.required && i + 1 < std::size(kImportList) ? kImportList[i + 1].name : nullptr;
    RunHandshake({missing.name,
                  [&](HostPolicy& p) { EXPECT_EQ(p.tables.erase(missing.name), 1u); },
                  missing.required ? 0 : 1,
                  [next](const HostSimulator& host) {
                    if (next != nullptr) {
                      EXPECT_FALSE(Requested(host, next)) << "the import goes on after a required table";
                    }
                  }});
  }
}

TEST(HandshakeTest, RefusesWrongVersionsAndStoresNothing) {
  for (std::uint32_t recordVersion : {0x10000u, 0x20001u, 0u}) {
    SCOPED_TRACE(hostsim::Hex(recordVersion));
    ResetPlugInCoreForTesting();
    HostSimulator host;
    host::HandshakeRecord record{recordVersion, host.PlugInHandle(), host.CoreTable(), nullptr};
    EXPECT_EQ(HandshakeWithHost(0x20000, &record), 0);
    EXPECT_EQ(gPlugInHandle, nullptr);
    EXPECT_EQ(gHftCore, nullptr);
    EXPECT_EQ(record.provideStartup, nullptr);
    EXPECT_TRUE(host.Calls().empty());
  }
  ResetPlugInCoreForTesting();
  HostSimulator host;
  host::HandshakeRecord record{0x20000, host.PlugInHandle(), host.CoreTable(), nullptr};
  EXPECT_EQ(HandshakeWithHost(0x30000, &record), 0);
  EXPECT_EQ(HandshakeWithHost(0x20000, nullptr), 0);
  EXPECT_EQ(gHftCore, nullptr);
  ResetPlugInCoreForTesting();
}

class HandshakeCallbackTest : public PlugInTest {};

TEST_F(HandshakeCallbackTest, LeavesAHostCallbackForTheStartUpRecord) {
  ASSERT_EQ(Handshake(), 1);
  host::Callback callback = session_.HandshakeRecord().provideStartup;
  EXPECT_TRUE(host_.IsLive(callback));
  EXPECT_EQ(host_.FunctionOf(callback), reinterpret_cast<void*>(&ProvideStartupCallbacks));
  EXPECT_NE(callback, reinterpret_cast<void*>(&ProvideStartupCallbacks)) << "a bare function address was stored";
  EXPECT_EQ(gPlugInHandle, host_.PlugInHandle());
}

}  // namespace
}  // namespace vl::testing
