#include "hostsim/plugin_session.h"

#include <cstring>
#include <stdexcept>

namespace vl::hostsim {

PlugInSession::PlugInSession(HostSimulator& host, host::PlugInMainFn plugInMain, void* hostWindow,
                             void* moduleInstance)
    : host_(host), plugInMain_(plugInMain), startupData_{hostWindow, moduleInstance} {
  std::memset(startup_.host, kHostBytes, sizeof startup_.host);
  startup_.nameAtom = host::kNullAtom;
}

std::int32_t PlugInSession::Record(const char* name, std::int32_t result) {
  steps_.push_back(Step{name, result});
  return result;
}

std::int32_t PlugInSession::CallMain(std::uint32_t hostVersion) {
  return Record("PlugInMain", plugInMain_(hostVersion, &answeredVersion_, &handshakeFunction_, &startupData_));
}

std::int32_t PlugInSession::Handshake(std::uint32_t version) {
  if (handshakeFunction_ == nullptr) throw std::logic_error("the entry point gave no handshake function");
  handshake_.version = host::kHandshakeVersion;
  handshake_.plugIn = host_.PlugInHandle();
  handshake_.core = host_.CoreTable();
  handshake_.provideStartup = nullptr;
  auto handshake = reinterpret_cast<host::HandshakeFn>(handshakeFunction_);
  return Record("handshake", handshake(version, &handshake_));
}

std::int32_t PlugInSession::ProvideStartup(std::uint32_t version) {
  return Record("start-up record",
                host_.Invoke<host::ProvideStartupFn>(handshake_.provideStartup, version, &startup_));
}

std::int32_t PlugInSession::CallStartup(const char* name, host::Callback callback) {
  return Record(name, host_.Invoke<host::StartupFn>(callback));
}

std::int32_t PlugInSession::ExportTables() { return CallStartup("export tables", startup_.exportTables); }
std::int32_t PlugInSession::ImportTables() { return CallStartup("import tables", startup_.importTables); }

std::int32_t PlugInSession::Initialize() {
  unloadDue_ = true;
  return CallStartup("initialize", startup_.initialize);
}

std::int32_t PlugInSession::Unload() {
  unloadDue_ = false;
  return CallStartup("unload", startup_.unload);
}

bool PlugInSession::Load() {
  return CallMain() != 0 && Handshake() != 0 && ProvideStartup() != 0 && ExportTables() != 0 &&
         ImportTables() != 0 && Initialize() != 0;
}

}  // namespace vl::hostsim
