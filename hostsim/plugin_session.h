// Drives one plug-in through its life the way the host does: the entry
// point, the handshake, the start-up record and its callbacks in the host's
// order, and unload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/host_simulator.h"

namespace vl::hostsim {

class PlugInSession {
 public:
  struct Step {
    std::string name;
    std::int32_t result;
  };

  // The start-up record's first six bytes are the host's; the plug-in must
  // leave them as they are.
  static constexpr std::uint8_t kHostBytes = 0xa5;

  PlugInSession(HostSimulator& host, host::PlugInMainFn plugInMain, void* hostWindow, void* moduleInstance);

  std::int32_t CallMain(std::uint32_t hostVersion = host::kHandshakeVersion);
  std::int32_t Handshake(std::uint32_t version = host::kHandshakeVersion);
  std::int32_t ProvideStartup(std::uint32_t version = host::kHandshakeVersion);
  std::int32_t ExportTables();
  std::int32_t ImportTables();
  std::int32_t Initialize();
  std::int32_t Unload();

  // Every step up to initialisation, stopping at the first that fails.
  bool Load();

  std::uint32_t AnsweredVersion() const { return answeredVersion_; }
  host::HandshakeRecord& HandshakeRecord() { return handshake_; }
  const host::StartupRecord& StartupRecord() const { return startup_; }
  const host::StartupData& StartupData() const { return startupData_; }
  const std::vector<Step>& Steps() const { return steps_; }
  // Initialisation was called and unload has not been: the host owes an unload.
  bool UnloadDue() const { return unloadDue_; }

 private:
  std::int32_t Record(const char* name, std::int32_t result);
  std::int32_t CallStartup(const char* name, host::Callback callback);

  HostSimulator& host_;
  host::PlugInMainFn plugInMain_;
  host::StartupData startupData_;
  std::uint32_t answeredVersion_ = 0;
  void* handshakeFunction_ = nullptr;
  host::HandshakeRecord handshake_{};
  host::StartupRecord startup_{};
  std::vector<Step> steps_;
  bool unloadDue_ = false;
};

}  // namespace vl::hostsim
