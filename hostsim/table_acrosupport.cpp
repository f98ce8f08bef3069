// The host's "AcroSupport" table: host memory and table versions.
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

void* VL_HOSTCALL SimSupportAllocate(std::uint32_t size) {
  Sim().Log("AcroSupport.1 " + std::to_string(size));
  return Sim().Allocate(size);
}

void VL_HOSTCALL SimSupportFree(void* block) {
  Sim().Log("AcroSupport.3");
  Sim().Free(block);
}

std::int32_t VL_HOSTCALL SimSupportTableVersion(host::Table table) {
  Sim().Log("AcroSupport.103 " + Sim().TableName(table));
  return Sim().TableVersion(table);
}

}  // namespace

void InstallAcroSupportTable(TableEntries& entries) {
  Install<host::op::SupportAllocate>(entries, &SimSupportAllocate);
  Install<host::op::SupportFree>(entries, &SimSupportFree);
  Install<host::op::SupportTableVersion>(entries, &SimSupportTableVersion);
}

}  // namespace vl::hostsim
