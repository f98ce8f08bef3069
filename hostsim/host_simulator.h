// A stand-in for the host application: it implements the host's function
// tables that the plug-in calls, keeps the host's side of every value it
// hands out (atoms, callbacks, texts, error values, allocations, event and
// handler registrations) and records every call, so that tests and the
// vlhost command can see what the plug-in asked of its host.
//
// The host's operations are free functions with C linkage conventions; they
// reach the simulator through HostSimulator::Current(), the one instance alive.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/containers.h"
#include "hostsim/signature_appearances.h"

namespace vl::hostsim {

class DocumentModel;
class PlugInModule;

// Raised into the plug-in when it hands an operation a value of the wrong
// kind or a stale one, so that its callback boundary's failure path runs.
struct HostFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Which versions of one function table the host grants, and what it answers
// when asked for the table's version.
struct TableGrant {
  std::uint32_t maxVersion = 0;           // every version up to this one
  std::set<std::uint32_t> onlyVersions;   // when not empty: exactly these
  std::optional<std::int32_t> reported;   // AcroSupport 103; default: the highest granted
  std::optional<int> requestsGranted;     // when set: after N grants, every request is refused

  bool Grants(std::uint32_t version) const;
  std::int32_t ReportedVersion() const;

  static TableGrant UpTo(std::uint32_t version) { return TableGrant{version, {}, {}, {}}; }
  static TableGrant Only(std::set<std::uint32_t> versions) { return TableGrant{0, std::move(versions), {}, {}}; }
};

struct HostPolicy {
  std::map<std::string, TableGrant> tables;  // a table not named here is never granted
  std::string language = "ENU";              // what AcroView 8 writes
  bool acceptHandler = true;                 // PubSecHFT 1's answer
  // A misuse of a host value is recorded as a problem and also raised as a
  // HostFailure. Only for a plug-in linked into this program: an exception
  // must never cross into a plug-in loaded from a DLL.
  bool raiseMisuse = true;
  // Operations ("ASExtra.10") that fail by raising a HostFailure into a
  // linked-in plug-in; a loaded DLL sees them answer null instead.
  std::set<std::string> failingOperations;
  // How many more of the plug-in's allocations (AcroSupport 1) the host
  // grants before it answers null; -1 for no limit.
  int allocationsGranted = -1;

  // A current host: every table the plug-in asks for, at the versions it asks.
  static HostPolicy Current();
  // A current host that raises misuse only into a plug-in linked in.
  static HostPolicy For(const PlugInModule& module);
};

class HostSimulator {
 public:
  struct CallbackEntry {
    void* function;
    host::PlugInHandle owner;
    bool destroyed;
  };
  struct EventRegistration {
    std::int32_t event;
    host::Callback callback;
    void* function;
  };
  struct TableRequest {
    std::string name;
    std::uint32_t version;
    bool granted;
    host::Table table;  // what Core 10 answered
  };
  struct TextEntry {
    std::string bytes;      // as given: a C string's bytes, or UTF-8 of a UTF-16 text
    bool fromUtf16 = false;
  };

  explicit HostSimulator(HostPolicy policy = HostPolicy::Current());
  ~HostSimulator();
  HostSimulator(const HostSimulator&) = delete;
  HostSimulator& operator=(const HostSimulator&) = delete;

  static HostSimulator& Current();

  HostPolicy& Policy() { return policy_; }
  host::PlugInHandle PlugInHandle() const;
  // A "Core" table for a handshake record. Each call, and each grant of
  // "Core", hands out a table of its own; once the plug-in has called
  // through a newer one, a call through an older one is a problem.
  host::Table CoreTable();

  // Atoms. They start above 0, so that a zeroed atom is no atom.
  static constexpr host::Atom kFirstAtom = 0x100;
  host::Atom AtomFor(const std::string& name);
  bool IsAtom(host::Atom atom) const;
  std::string AtomName(host::Atom atom) const;
  // The text of an atom the host made; nothing for the null atom or one it
  // never made.
  std::optional<std::string> AtomText(host::Atom atom) const;

  // Callbacks: wrappers are opaque values; only the host can call them.
  host::Callback MakeCallback(host::PlugInHandle owner, void* function);
  void DestroyCallback(host::Callback callback);
  bool IsLive(host::Callback callback) const;
  bool IsCallback(host::Callback callback) const;
  void* FunctionOf(host::Callback callback) const;  // null when unknown or destroyed
  const std::deque<CallbackEntry>& Callbacks() const { return callbacks_; }
  std::size_t CallbacksDestroyed() const;
  // How many of a handler record's callback slots hold a live callback.
  int LiveCallbacksIn(const host::SignatureHandlerRecord& record) const;

  template <typename Fn, typename... Args>
  auto Invoke(host::Callback callback, Args... args) {
    return reinterpret_cast<Fn>(RequireFunction(callback))(args...);
  }

  // Texts and error values.
  host::Text NewText(std::string bytes);
  host::Text NewUtf16Text(const char16_t* text);
  std::optional<std::string> TextBytes(host::Text text) const;
  const TextEntry* FindText(host::Text text) const;
  host::ErrorValue ErrorFromText(host::Text text);
  std::optional<std::string> ErrorMessage(host::ErrorValue value) const;

  // Values held through ASExtra 80 for a callback's argument, each to be
  // released once through ASExtra 43.
  host::HeldValue HoldValue(void* argument);
  void ReleaseHeldValue(host::HeldValue value);
  std::size_t HeldValuesOutstanding() const;
  std::size_t HeldValuesReleased() const;
  // Records a problem for each value still held; answers how many there were.
  std::size_t ReportUnreleasedHeldValues();
  // True when the policy makes `operation` fail; raises when it may.
  bool Fails(const std::string& operation);

  // Host memory. Each block remembers its size and who asked for it
  // ("AcroSupport.1" for the plug-in's own requests).
  void* Allocate(std::uint32_t size, std::string origin = "AcroSupport.1");
  void Free(void* block);
  std::size_t LiveAllocationsFrom(const std::string& origin) const;
  // Takes a block over from the plug-in (a container keeps it): its bytes,
  // or nothing when it is no live host block.
  std::optional<std::vector<std::uint8_t>> TakeAllocation(void* block);

  // The open documents.
  DocumentModel& Documents() { return *documents_; }

  // Key/value containers.
  ContainerStore& Containers() { return containers_; }
  const ContainerStore& Containers() const { return containers_; }

  // Tables.
  host::Table GetTable(host::Atom atom, std::uint32_t version);
  std::int32_t TableVersion(host::Table table) const;
  std::string TableName(host::Table table) const;
  const std::vector<TableRequest>& TableRequests() const { return tableRequests_; }

  // Host events.
  void RegisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback);
  void UnregisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback);
  const std::vector<EventRegistration>& EventHandlers() const { return eventHandlers_; }

  // Stored appearances, widget records and the appearances made for signatures.
  SignatureAppearances& Appearances() { return appearances_; }
  const SignatureAppearances& Appearances() const { return appearances_; }

  // The signature handler record the plug-in registered.
  host::Bool16 RegisterHandler(host::PlugInHandle owner, void* record);
  void UnregisterHandler(void* record);
  const host::SignatureHandlerRecord* Handler() const { return handler_; }
  // The callbacks of the records the host refused; the plug-in must destroy them.
  const std::vector<host::Callback>& RefusedCallbacks() const { return refusedCallbacks_; }
  int HandlerRegistrations() const { return handlerRegistrations_; }
  int HandlerUnregistrations() const { return handlerUnregistrations_; }

  // Every host call, in order ("Core.10 AcroSupport 0x60000"), and every
  // misuse of the host's values the simulator noticed.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  const std::vector<std::string>& Problems() const { return problems_; }
  void Log(std::string call) { calls_.push_back(std::move(call)); }
  void Problem(std::string what);
  // A value of the wrong kind or a stale one handed to an operation: a
  // problem, and a HostFailure when the policy raises misuses.
  void Misuse(std::string what);

  // Called by every operation of Core table `generation` (see CoreTable).
  void CoreCall(std::size_t generation, std::string call);

 private:
  struct SimTable {
    std::string name;
    std::vector<host::Entry> entries;
  };

  void* RequireFunction(host::Callback callback) const;
  void BuildTables();
  SimTable& AddTable(const std::string& name);
  host::Table NewCoreTable();
  const SimTable* FindTable(host::Table table) const;
  std::vector<host::Callback> HandlerSlots(const host::SignatureHandlerRecord& record) const;

  HostPolicy policy_;
  std::map<std::string, SimTable> tables_;  // every table but "Core"
  std::deque<SimTable> coreTables_;          // index: the table's generation
  std::size_t coreInUse_ = 0;                // newest generation called through
  std::map<std::string, int> grantsMade_;
  std::vector<std::string> atoms_;
  std::deque<CallbackEntry> callbacks_;
  std::deque<TextEntry> texts_;
  std::vector<host::Text> errorTexts_;
  struct Allocation {
    std::uint32_t size;
    std::string origin;
  };
  std::map<void*, Allocation> allocations_;
  ContainerStore containers_;
  std::unique_ptr<DocumentModel> documents_;
  std::vector<TableRequest> tableRequests_;
  std::vector<EventRegistration> eventHandlers_;
  SignatureAppearances appearances_;
  const host::SignatureHandlerRecord* handler_ = nullptr;
  std::vector<host::Callback> handlerSlots_;  // as registered
  LoginState* handlerLoginState_ = nullptr;   // as registered
  std::vector<host::Callback> refusedCallbacks_;
  int handlerRegistrations_ = 0;
  int handlerUnregistrations_ = 0;
  struct HeldEntry {
    void* argument;
    bool released;
  };
  std::deque<HeldEntry> heldValues_;
  std::vector<std::string> calls_;
  std::vector<std::string> problems_;
  int plugInHandleToken_ = 0;
};

std::string Hex(std::uint32_t value);

}  // namespace vl::hostsim
