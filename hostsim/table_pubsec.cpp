// The host's "PubSecHFT" table: the signature handler's registration.
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

host::Bool16 VL_HOSTCALL SimPubSecRegisterHandler(host::PlugInHandle owner, void* record) {
  Sim().Log("PubSecHFT.1 " + Pointer(record));
  return Sim().RegisterHandler(owner, record);
}

void VL_HOSTCALL SimPubSecUnregisterHandler(void* record) {
  Sim().Log("PubSecHFT.2 " + Pointer(record));
  Sim().UnregisterHandler(record);
}

}  // namespace

void InstallPubSecTable(TableEntries& entries) {
  Install<host::op::PubSecRegisterHandler>(entries, &SimPubSecRegisterHandler);
  Install<host::op::PubSecUnregisterHandler>(entries, &SimPubSecUnregisterHandler);
}

}  // namespace vl::hostsim
