// The handshake's import list as the host must see it, and the table
// requests that a current host sees from a plug-in that follows it. Written
// out here on their own, not taken from the plug-in, so that a drift in the
// plug-in's list shows as a difference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/host_simulator.h"

namespace vl::testing {

struct ListedTable {
  const char* name;
  std::uint32_t version;
  bool required;
};

inline constexpr ListedTable kImportList[] = {
    {"Core", 0x50000, true},          {"Cos", 0x60000, true},
    {"PDModel", 0x60000, true},       {"PDFEditWrite", 0x60000, true},
    {"PDFEditRead", 0x60000, false},  {"PDSysFont", 0x40000, true},
    {"PagePDEContent", 0x60000, false}, {"AcroView", 0x60000, true},
    {"PDSWrite", 0x60000, true},      {"PDSRead", 0x60000, true},
    {"Win", 0x50000, false},          {"ASExtra", 0x60000, true},
    {"PDMetadata", 0x60000, false},   {"AcroColorHFT", 0x60000, false},
    {"AcroColorPrivateHFT", 0x60000, false},
};

// The table requests and version queries among the host calls, in order.
inline std::vector<std::string> TableCalls(const hostsim::HostSimulator& host) {
  std::vector<std::string> calls;
  for (const std::string& call : host.Calls()) {
    if (call.rfind("Core.10 ", 0) == 0 || call.rfind("AcroSupport.103 ", 0) == 0) calls.push_back(call);
  }
  return calls;
}

// A current host from the entry point through the import callback: every
// table asked once, directly, at the version of the list, and its version
// asked; then the three signature tables, with no version query.
inline std::vector<std::string> ExpectedTableCallsOfACurrentHost() {
  std::vector<std::string> calls = {"Core.10 AcroSupport 0x60000", "AcroSupport.103 AcroSupport",
                                    "Core.10 AcroSupport 0x80000", "AcroSupport.103 AcroSupport"};
  for (const ListedTable& table : kImportList) {
    calls.push_back("Core.10 " + std::string(table.name) + " " + hostsim::Hex(table.version));
    calls.push_back("AcroSupport.103 " + std::string(table.name));
  }
  for (const char* signatureTable : {"Core.10 PubSecHFT 0x1", "Core.10 DigSigHFT 0x1", "Core.10 Forms 0x10002"}) {
    calls.push_back(signatureTable);
  }
  return calls;
}

// What Core 10 answered to the last granted request for `name`.
inline host::Table GrantedTable(const hostsim::HostSimulator& host, const std::string& name) {
  host::Table table = nullptr;
  for (const auto& request : host.TableRequests()) {
    if (request.name == name && request.granted) table = request.table;
  }
  return table;
}

}  // namespace vl::testing
