// How the simulator's function tables are put together: each host table has
// its own file that installs its operations, and the operations reach the
// simulator through Sim(). Shared here: the entry installer and the helpers
// the operations use to log their calls.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "host/host_api.h"
#include "hostsim/host_simulator.h"

namespace vl::hostsim {

// Selectors 0 to kTableSize - 1; every entry not installed traps.
constexpr std::size_t kTableSize = 400;

using TableEntries = std::vector<host::Entry>;

inline HostSimulator& Sim() { return HostSimulator::Current(); }

template <typename Op>
void Install(TableEntries& entries, typename Op::Fn function) {
  static_assert(Op::kSelector < kTableSize);
  entries[Op::kSelector] = reinterpret_cast<host::Entry>(function);
}

// An operation over documents. qpdf reads a document's objects only when
// they are asked for, so a damaged document fails inside an operation; that
// failure is the host's, reported like a misuse: a problem, raised as a
// HostFailure into a linked-in plug-in, and otherwise answered with an
// empty value. No qpdf exception ever reaches the plug-in.
template <typename Op, typename Fn, Fn F>
struct DocumentOperation;

template <typename Op, typename R, typename... A, R(VL_HOSTCALL* F)(A...)>
struct DocumentOperation<Op, R(VL_HOSTCALL*)(A...), F> {
  static R VL_HOSTCALL Call(A... args) {
    try {
      return F(args...);
    } catch (const HostFailure&) {
      throw;
    } catch (const std::exception& e) {
      Sim().Misuse(std::string(Op::kName) + ": the document cannot be read: " + e.what());
      if constexpr (!std::is_void_v<R>) return R{};
    }
  }
};

template <typename Op, typename Op::Fn F>
void InstallDocumentOperation(TableEntries& entries) {
  Install<Op>(entries, &DocumentOperation<Op, typename Op::Fn, F>::Call);
}

// "text" in quotes, or (null).
std::string Quoted(const char* text);
std::string Pointer(const void* pointer);

// How many "Core" tables one simulator can hand out: each has operations of
// its own, so that the simulator sees through which one the plug-in calls.
constexpr std::size_t kCoreTables = 128;

// One function per table file.
void InstallCoreTable(TableEntries& entries, std::size_t generation);
void InstallAcroViewTable(TableEntries& entries);
void InstallASExtraTable(TableEntries& entries);
void InstallAcroSupportTable(TableEntries& entries);
void InstallPubSecTable(TableEntries& entries);
void InstallCosTable(TableEntries& entries);
void InstallPDModelTable(TableEntries& entries);
void InstallDigSigTable(TableEntries& entries);
void InstallFormsTable(TableEntries& entries);

}  // namespace vl::hostsim
