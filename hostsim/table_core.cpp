// The host's "Core" table: atoms, callbacks and the other function tables.
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

host::Atom VL_HOSTCALL SimCoreAtomFromString(const char* text) {
  Sim().Log("Core.5 " + Quoted(text));
  return Sim().AtomFor(text == nullptr ? std::string() : std::string(text));
}

host::Callback VL_HOSTCALL SimCoreMakeCallback(host::PlugInHandle owner, host::PlugInFunction function) {
  Sim().Log("Core.8");
  return Sim().MakeCallback(owner, function);
}

void VL_HOSTCALL SimCoreDestroyCallback(host::Callback callback) {
  Sim().Log("Core.9");
  Sim().DestroyCallback(callback);
}

host::Table VL_HOSTCALL SimCoreGetTable(host::Atom atom, std::uint32_t version) {
  Sim().Log("Core.10 " + Sim().AtomName(atom) + " " + Hex(version));
  return Sim().GetTable(atom, version);
}

void* VL_HOSTCALL SimCoreGetConfiguration(host::Atom atom) {
  Sim().Log("Core.11 " + Sim().AtomName(atom));
  return nullptr;
}

}  // namespace

void InstallCoreTable(TableEntries& entries) {
  Install<host::op::CoreAtomFromString>(entries, &SimCoreAtomFromString);
  Install<host::op::CoreMakeCallback>(entries, &SimCoreMakeCallback);
  Install<host::op::CoreDestroyCallback>(entries, &SimCoreDestroyCallback);
  Install<host::op::CoreGetTable>(entries, &SimCoreGetTable);
  Install<host::op::CoreGetConfiguration>(entries, &SimCoreGetConfiguration);
}

}  // namespace vl::hostsim
