// The host's "Core" table: atoms, callbacks and the other function tables.
// Each Core table the simulator hands out has operations of its own
// (instantiated per generation), so every call tells which table it came
// through.
#include <array>
#include <utility>

#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

// A null or unknown atom handed to an operation that looks a name up.
bool RequireAtom(const char* op, host::Atom atom) {
  if (Sim().IsAtom(atom)) return true;
  Sim().Misuse(std::string(op) + (atom == host::kNullAtom ? " with the null atom" : " with a value that is no atom"));
  return false;
}

template <std::size_t G>
host::Atom VL_HOSTCALL SimCoreAtomFromString(const char* text) {
  Sim().CoreCall(G, "Core.5 " + Quoted(text));
  return Sim().AtomFor(text == nullptr ? std::string() : std::string(text));
}

template <std::size_t G>
host::Callback VL_HOSTCALL SimCoreMakeCallback(host::PlugInHandle owner, host::PlugInFunction function) {
  Sim().CoreCall(G, "Core.8");
  return Sim().MakeCallback(owner, function);
}

template <std::size_t G>
void VL_HOSTCALL SimCoreDestroyCallback(host::Callback callback) {
  Sim().CoreCall(G, "Core.9");
  Sim().DestroyCallback(callback);
}

template <std::size_t G>
host::Table VL_HOSTCALL SimCoreGetTable(host::Atom atom, std::uint32_t version) {
  Sim().CoreCall(G, "Core.10 " + Sim().AtomName(atom) + " " + Hex(version));
  if (!RequireAtom("Core.10", atom)) return nullptr;
  return Sim().GetTable(atom, version);
}

template <std::size_t G>
void* VL_HOSTCALL SimCoreGetConfiguration(host::Atom atom) {
  Sim().CoreCall(G, "Core.11 " + Sim().AtomName(atom));
  RequireAtom("Core.11", atom);
  return nullptr;
}

template <std::size_t G>
void InstallGeneration(TableEntries& entries) {
  Install<host::op::CoreAtomFromString>(entries, &SimCoreAtomFromString<G>);
  Install<host::op::CoreMakeCallback>(entries, &SimCoreMakeCallback<G>);
  Install<host::op::CoreDestroyCallback>(entries, &SimCoreDestroyCallback<G>);
  Install<host::op::CoreGetTable>(entries, &SimCoreGetTable<G>);
  Install<host::op::CoreGetConfiguration>(entries, &SimCoreGetConfiguration<G>);
}

using Installer = void (*)(TableEntries&);

template <std::size_t... G>
constexpr std::array<Installer, sizeof...(G)> MakeInstallers(std::index_sequence<G...>) {
  return {{&InstallGeneration<G>...}};
}

constexpr auto kInstallers = MakeInstallers(std::make_index_sequence<kCoreTables>{});

}  // namespace

void InstallCoreTable(TableEntries& entries, std::size_t generation) { kInstallers.at(generation)(entries); }

}  // namespace vl::hostsim
