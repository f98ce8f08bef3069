// The host's "PubSecHFT" table: the signature handler's registration and
// the list of the user's stored signature appearances.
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

// A list the host opened and has not closed; a misuse otherwise.
SignatureAppearances::List* OpenListOf(const char* op, host::AppearanceList list) {
  SignatureAppearances::List* found = Sim().Appearances().FindList(list);
  if (found == nullptr) {
    Sim().Misuse(std::string(op) + " with a value that is no list of stored appearances");
    return nullptr;
  }
  if (!found->open) {
    Sim().Misuse(std::string(op) + " on a list of stored appearances that was closed");
    return nullptr;
  }
  return found;
}

// The handler opens the list of every stored appearance: arguments 0 and 1.
host::AppearanceList VL_HOSTCALL SimAppearanceListOpen(std::int32_t first, std::int32_t second) {
  Sim().Log("PubSecHFT.8 " + std::to_string(first) + " " + std::to_string(second));
  if (first != 0 || second != 1) Sim().Problem("PubSecHFT.8 with arguments other than 0 and 1");
  return Sim().Appearances().OpenList();
}

void VL_HOSTCALL SimAppearanceListClose(host::AppearanceList list) {
  Sim().Log("PubSecHFT.9");
  if (SignatureAppearances::List* found = OpenListOf("PubSecHFT.9", list)) found->open = false;
}

std::int32_t VL_HOSTCALL SimAppearanceListCount(host::AppearanceList list) {
  Sim().Log("PubSecHFT.11");
  if (OpenListOf("PubSecHFT.11", list) == nullptr) return 0;
  return static_cast<std::int32_t>(Sim().Appearances().stored.size());
}

host::Text VL_HOSTCALL SimAppearanceListName(host::AppearanceList list, std::int32_t index) {
  Sim().Log("PubSecHFT.13 " + std::to_string(index));
  if (OpenListOf("PubSecHFT.13", list) == nullptr) return nullptr;
  const auto& stored = Sim().Appearances().stored;
  if (index < 0 || static_cast<std::size_t>(index) >= stored.size()) {
    Sim().Misuse("PubSecHFT.13 with index " + std::to_string(index) + " outside the list");
    return nullptr;
  }
  return Sim().NewText(stored[static_cast<std::size_t>(index)]);
}

}  // namespace

void InstallPubSecTable(TableEntries& entries) {
  Install<host::op::PubSecRegisterHandler>(entries, &SimPubSecRegisterHandler);
  Install<host::op::PubSecUnregisterHandler>(entries, &SimPubSecUnregisterHandler);
  Install<host::op::AppearanceListOpen>(entries, &SimAppearanceListOpen);
  Install<host::op::AppearanceListClose>(entries, &SimAppearanceListClose);
  Install<host::op::AppearanceListCount>(entries, &SimAppearanceListCount);
  Install<host::op::AppearanceListName>(entries, &SimAppearanceListName);
}

}  // namespace vl::hostsim
