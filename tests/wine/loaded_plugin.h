// The plug-in file loaded into a fresh host simulator through its entry
// point, as the Windows tests run it. Misuse is recorded, never raised: no
// C++ exception may cross into the DLL.
#pragma once

#include <memory>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"

namespace vl::testing {

struct LoadedPlugIn {
  std::unique_ptr<hostsim::HostSimulator> host;
  std::unique_ptr<hostsim::PlugInSession> session;

  // Unloads a previous host's plug-in, then loads `module` into a fresh host
  // that speaks `language`. False when a load step failed.
  bool Start(hostsim::PlugInModule& module, const char* language) {
    return Start(module.Main(), module.Instance(), language);
  }
  // The same for a plug-in linked into the program: its entry point and the
  // module that holds its resources.
  bool Start(host::PlugInMainFn main, void* instance, const char* language) {
    Stop();
    session.reset();
    host.reset();  // one host simulator at a time
    host = std::make_unique<hostsim::HostSimulator>();
    host->Policy().raiseMisuse = false;
    host->Policy().language = language;
    session = std::make_unique<hostsim::PlugInSession>(*host, main, nullptr, instance);
    return session->Load();
  }
  // Unloads the plug-in when the host owes it an unload.
  void Stop() {
    if (session && session->UnloadDue()) session->Unload();
  }
  // The run's first recorded problem, or "" when there is none.
  std::string FirstProblem() const {
    return host && !host->Problems().empty() ? host->Problems().front() : std::string();
  }
};

}  // namespace vl::testing
