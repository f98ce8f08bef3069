#include "hostsim/host_simulator.h"

#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"
#include "hostsim/plugin_module.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vl::hostsim {

namespace {

HostSimulator* gCurrent = nullptr;

// An operation the simulator does not implement: the plug-in called
// something the host stand-in cannot answer, which is a fault of the test
// setup or of the plug-in. Report it and stop.
template <std::size_t N>
void VL_HOSTCALL Unimplemented() {
  std::fprintf(stderr, "host simulator: the plug-in called unimplemented selector %u\n",
               static_cast<unsigned>(N));
  std::abort();
}

template <std::size_t... I>
constexpr std::array<host::Entry, sizeof...(I)> MakeTraps(std::index_sequence<I...>) {
  return {{&Unimplemented<I>...}};
}

const std::array<host::Entry, kTableSize>& Traps() {
  static const auto traps = MakeTraps(std::make_index_sequence<kTableSize>{});
  return traps;
}

}  // namespace

std::string Quoted(const char* text) { return text == nullptr ? std::string("(null)") : '"' + std::string(text) + '"'; }

std::string Pointer(const void* p) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%p", p);
  return buffer;
}

std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(value));
  return buffer;
}

bool TableGrant::Grants(std::uint32_t version) const {
  if (!onlyVersions.empty()) return onlyVersions.count(version) != 0;
  return version <= maxVersion;
}

std::int32_t TableGrant::ReportedVersion() const {
  if (reported) return *reported;
  if (!onlyVersions.empty()) return static_cast<std::int32_t>(*onlyVersions.rbegin());
  return static_cast<std::int32_t>(maxVersion);
}

HostPolicy HostPolicy::Current() {
  HostPolicy policy;
  for (const char* name : {"Core", "Cos", "PDModel", "PDFEditWrite", "PDFEditRead", "PDSysFont", "PagePDEContent",
                           "AcroView", "PDSWrite", "PDSRead", "Win", "ASExtra", "PDMetadata", "AcroColorHFT",
                           "AcroColorPrivateHFT", "AcroSupport"}) {
    policy.tables[name] = TableGrant::UpTo(0x90000);
  }
  policy.tables["PubSecHFT"] = TableGrant::UpTo(0x10000);
  policy.tables["DigSigHFT"] = TableGrant::UpTo(0x10000);
  policy.tables["Forms"] = TableGrant::UpTo(0x10002);
  return policy;
}

HostPolicy HostPolicy::For(const PlugInModule& module) {
  HostPolicy policy = Current();
  policy.raiseMisuse = module.LinkedIn();
  return policy;
}

HostSimulator::HostSimulator(HostPolicy policy)
    : policy_(std::move(policy)), documents_(std::make_unique<DocumentModel>()) {
  if (gCurrent != nullptr) throw std::logic_error("only one host simulator may exist at a time");
  gCurrent = this;
  BuildTables();
}

HostSimulator::~HostSimulator() {
  for (auto& [block, allocation] : allocations_) ::operator delete(block);
  gCurrent = nullptr;
}

HostSimulator& HostSimulator::Current() {
  if (gCurrent == nullptr) {
    std::fprintf(stderr, "host simulator: a host operation was called with no host\n");
    std::abort();
  }
  return *gCurrent;
}

host::PlugInHandle HostSimulator::PlugInHandle() const {
  return const_cast<int*>(&plugInHandleToken_);
}

host::Table HostSimulator::CoreTable() { return NewCoreTable(); }

host::Table HostSimulator::NewCoreTable() {
  if (coreTables_.size() >= kCoreTables) {
    Problem("the host ran out of Core tables");
    return nullptr;
  }
  SimTable& table = coreTables_.emplace_back();
  table.name = "Core";
  table.entries.assign(Traps().begin(), Traps().end());
  InstallCoreTable(table.entries, coreTables_.size() - 1);
  return table.entries.data();
}

void HostSimulator::CoreCall(std::size_t generation, std::string call) {
  if (generation < coreInUse_) Problem(call + " through a Core table that was replaced");
  if (generation > coreInUse_) coreInUse_ = generation;
  Log(std::move(call));
}

HostSimulator::SimTable& HostSimulator::AddTable(const std::string& name) {
  SimTable& table = tables_[name];
  table.name = name;
  table.entries.assign(Traps().begin(), Traps().end());
  return table;
}

void HostSimulator::BuildTables() {
  InstallAcroViewTable(AddTable("AcroView").entries);
  InstallASExtraTable(AddTable("ASExtra").entries);
  InstallAcroSupportTable(AddTable("AcroSupport").entries);
  InstallPubSecTable(AddTable("PubSecHFT").entries);
  InstallCosTable(AddTable("Cos").entries);
  InstallPDModelTable(AddTable("PDModel").entries);
  InstallDigSigTable(AddTable("DigSigHFT").entries);
  InstallFormsTable(AddTable("Forms").entries);

  // Tables whose operations the plug-in does not call yet.
  for (const char* name : {"PDFEditWrite", "PDFEditRead", "PDSysFont",
                           "PagePDEContent", "PDSWrite", "PDSRead", "Win", "PDMetadata", "AcroColorHFT",
                           "AcroColorPrivateHFT"}) {
    AddTable(name);
  }
}

const HostSimulator::SimTable* HostSimulator::FindTable(host::Table table) const {
  for (const auto& [name, entry] : tables_) {
    if (entry.entries.data() == table) return &entry;
  }
  for (const SimTable& entry : coreTables_) {
    if (entry.entries.data() == table) return &entry;
  }
  return nullptr;
}

host::Atom HostSimulator::AtomFor(const std::string& name) {
  for (std::size_t i = 0; i < atoms_.size(); ++i) {
    if (atoms_[i] == name) return static_cast<host::Atom>(kFirstAtom + i);
  }
  if (kFirstAtom + atoms_.size() >= host::kNullAtom) throw std::length_error("the host ran out of atoms");
  atoms_.push_back(name);
  return static_cast<host::Atom>(kFirstAtom + atoms_.size() - 1);
}

bool HostSimulator::IsAtom(host::Atom atom) const {
  return atom != host::kNullAtom && atom >= kFirstAtom && static_cast<std::size_t>(atom - kFirstAtom) < atoms_.size();
}

std::optional<std::string> HostSimulator::AtomText(host::Atom atom) const {
  if (!IsAtom(atom)) return std::nullopt;
  return atoms_[atom - kFirstAtom];
}

std::string HostSimulator::AtomName(host::Atom atom) const { return AtomText(atom).value_or("(no atom)"); }

host::Callback HostSimulator::MakeCallback(host::PlugInHandle owner, void* function) {
  if (owner != PlugInHandle()) Problem("Core.8 with a handle that is not the plug-in's");
  if (function == nullptr) Problem("Core.8 with a null function");
  callbacks_.push_back(CallbackEntry{function, owner, false});
  return &callbacks_.back();
}

bool HostSimulator::IsCallback(host::Callback callback) const {
  for (const CallbackEntry& entry : callbacks_) {
    if (&entry == callback) return true;
  }
  return false;
}

bool HostSimulator::IsLive(host::Callback callback) const {
  return IsCallback(callback) && !static_cast<const CallbackEntry*>(callback)->destroyed;
}

void HostSimulator::DestroyCallback(host::Callback callback) {
  if (!IsCallback(callback)) {
    Problem("Core.9 with a value that is no callback");
    return;
  }
  auto* entry = static_cast<CallbackEntry*>(callback);
  if (entry->destroyed) Problem("Core.9 destroyed a callback twice");
  if (handler_ != nullptr && std::find(handlerSlots_.begin(), handlerSlots_.end(), callback) != handlerSlots_.end()) {
    Problem("Core.9 destroyed a callback of the registered handler record");
  }
  entry->destroyed = true;
}

std::size_t HostSimulator::CallbacksDestroyed() const {
  std::size_t count = 0;
  for (const CallbackEntry& entry : callbacks_) count += entry.destroyed ? 1 : 0;
  return count;
}

int HostSimulator::LiveCallbacksIn(const host::SignatureHandlerRecord& record) const {
  const host::Callback* slots = &record.newLoginState;
  int live = 0;
  for (int i = 0; i < host::kHandlerRecordCallbackSlots; ++i) live += IsLive(slots[i]) ? 1 : 0;
  return live;
}

void* HostSimulator::FunctionOf(host::Callback callback) const {
  return IsLive(callback) ? static_cast<const CallbackEntry*>(callback)->function : nullptr;
}

void* HostSimulator::RequireFunction(host::Callback callback) const {
  void* function = FunctionOf(callback);
  if (function == nullptr) throw std::logic_error("the host was asked to call a value that is no live callback");
  return function;
}

host::Text HostSimulator::NewText(std::string bytes) {
  texts_.push_back(TextEntry{std::move(bytes), false});
  return &texts_.back();
}

host::Text HostSimulator::NewUtf16Text(const char16_t* text) {
  std::string utf8;
  for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
    std::uint32_t c = *p;
    if (c >= 0xd800 && c < 0xdc00 && p[1] >= 0xdc00 && p[1] < 0xe000) {
      c = 0x10000 + ((c - 0xd800) << 10) + (p[1] - 0xdc00);
      ++p;
    } else if (c >= 0xd800 && c < 0xe000) {
      Problem("ASExtra.4 with an unpaired surrogate");
      c = 0xfffd;
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xc0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xe0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      utf8 += static_cast<char>(0xf0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  texts_.push_back(TextEntry{std::move(utf8), true});
  return &texts_.back();
}

const HostSimulator::TextEntry* HostSimulator::FindText(host::Text text) const {
  for (const TextEntry& entry : texts_) {
    if (&entry == text) return &entry;
  }
  return nullptr;
}

std::optional<std::string> HostSimulator::TextBytes(host::Text text) const {
  const TextEntry* entry = FindText(text);
  if (entry == nullptr) return std::nullopt;
  return entry->bytes;
}

host::ErrorValue HostSimulator::ErrorFromText(host::Text text) {
  if (!TextBytes(text)) Problem("ASExtra.37 with a value that is no text");
  errorTexts_.push_back(text);
  // Error values carry the severity bit and an index of our own.
  return static_cast<host::ErrorValue>(0x40000000u | static_cast<std::uint32_t>(errorTexts_.size()));
}

std::optional<std::string> HostSimulator::ErrorMessage(host::ErrorValue value) const {
  const std::uint32_t index = static_cast<std::uint32_t>(value) & 0x3fffffffu;
  if ((static_cast<std::uint32_t>(value) & 0xc0000000u) != 0x40000000u || index == 0 || index > errorTexts_.size()) {
    return std::nullopt;
  }
  return TextBytes(errorTexts_[index - 1]);
}

void* HostSimulator::Allocate(std::uint32_t size, std::string origin) {
  void* block = ::operator new(size == 0 ? 1 : size, std::nothrow);
  if (block != nullptr) allocations_.emplace(block, Allocation{size, std::move(origin)});
  return block;
}

std::size_t HostSimulator::LiveAllocationsFrom(const std::string& origin) const {
  std::size_t count = 0;
  for (const auto& [block, allocation] : allocations_) count += allocation.origin == origin ? 1 : 0;
  return count;
}

std::optional<std::vector<std::uint8_t>> HostSimulator::TakeAllocation(void* block) {
  auto it = allocations_.find(block);
  if (it == allocations_.end()) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  std::vector<std::uint8_t> copy(bytes, bytes + it->second.size);
  allocations_.erase(it);
  ::operator delete(block);
  return copy;
}

void HostSimulator::Free(void* block) {
  if (block == nullptr) return;
  if (allocations_.erase(block) == 0) {
    Problem("AcroSupport.3 freed memory the host did not allocate");
    return;
  }
  ::operator delete(block);
}

host::Table HostSimulator::GetTable(host::Atom atom, std::uint32_t version) {
  const std::string name = AtomName(atom);
  auto grant = policy_.tables.find(name);
  auto table = tables_.find(name);
  const bool known = name == "Core" || table != tables_.end();
  bool granted = known && grant != policy_.tables.end() && grant->second.Grants(version);
  if (granted && grant->second.requestsGranted) granted = grantsMade_[name] < *grant->second.requestsGranted;
  host::Table answer = nullptr;
  if (granted) {
    ++grantsMade_[name];
    answer = name == "Core" ? NewCoreTable() : table->second.entries.data();
  }
  tableRequests_.push_back(TableRequest{name, version, answer != nullptr, answer});
  return answer;
}

std::int32_t HostSimulator::TableVersion(host::Table table) const {
  const SimTable* found = FindTable(table);
  if (found == nullptr) return -1;
  auto grant = policy_.tables.find(found->name);
  return grant == policy_.tables.end() ? -1 : grant->second.ReportedVersion();
}

std::string HostSimulator::TableName(host::Table table) const {
  const SimTable* found = FindTable(table);
  return found == nullptr ? "(no table)" : found->name;
}

void HostSimulator::RegisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback) {
  if (owner != PlugInHandle()) Problem("AcroView.41 with a handle that is not the plug-in's");
  if (!IsLive(callback)) Problem("AcroView.41 with a value that is no live callback");
  eventHandlers_.push_back(EventRegistration{event, callback, FunctionOf(callback)});
}

void HostSimulator::UnregisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback) {
  if (owner != PlugInHandle()) Problem("AcroView.42 with a handle that is not the plug-in's");
  // The host matches a handler by event and by the function behind the callback.
  void* function = FunctionOf(callback);
  for (auto it = eventHandlers_.begin(); it != eventHandlers_.end(); ++it) {
    if (it->event == event && it->function == function) {
      eventHandlers_.erase(it);
      return;
    }
  }
  Problem("AcroView.42 for event " + std::to_string(event) + " with no handler registered");
}

std::vector<host::Callback> HostSimulator::HandlerSlots(const host::SignatureHandlerRecord& record) const {
  const host::Callback* slots = &record.newLoginState;
  return std::vector<host::Callback>(slots, slots + host::kHandlerRecordCallbackSlots);
}

host::Bool16 HostSimulator::RegisterHandler(host::PlugInHandle owner, void* record) {
  ++handlerRegistrations_;
  if (owner != PlugInHandle()) Problem("PubSecHFT.1 with a handle that is not the plug-in's");
  const auto* handler = static_cast<const host::SignatureHandlerRecord*>(record);
  if (handler == nullptr || handler->size != host::kHandlerRecordSize) {
    Problem("PubSecHFT.1 with a record that is not a handler record");
    return 0;
  }
  std::vector<host::Callback> slots = HandlerSlots(*handler);
  for (host::Callback slot : slots) {
    if (slot != nullptr && !IsLive(slot)) Problem("PubSecHFT.1 with a slot that holds no live callback");
  }
  if (handler->loginState == nullptr) Problem("PubSecHFT.1 with a record that holds no login state");
  if (!policy_.acceptHandler) {
    for (host::Callback slot : slots) {
      if (slot != nullptr) refusedCallbacks_.push_back(slot);
    }
    return 0;
  }
  if (handler_ != nullptr) Problem("PubSecHFT.1 while a handler is registered");
  handler_ = handler;
  handlerSlots_ = std::move(slots);
  handlerLoginState_ = handler->loginState;
  return 1;
}

void HostSimulator::UnregisterHandler(void* record) {
  ++handlerUnregistrations_;
  if (record == nullptr || record != handler_) {
    Problem("PubSecHFT.2 for a record that is not registered");
    return;
  }
  // The host may call the handler until it has dropped it: the record must
  // still hold what it was registered with, alive.
  const std::vector<host::Callback> slots = HandlerSlots(*handler_);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != handlerSlots_[i] || (slots[i] != nullptr && !IsLive(slots[i]))) {
      Problem("PubSecHFT.2 after the record's callbacks were destroyed or changed");
      break;
    }
  }
  if (handler_->loginState == nullptr || handler_->loginState != handlerLoginState_) {
    Problem("PubSecHFT.2 after the record's login state was deleted or changed");
  }
  handler_ = nullptr;
  handlerSlots_.clear();
  handlerLoginState_ = nullptr;
}

void HostSimulator::Problem(std::string what) { problems_.push_back(std::move(what)); }

void HostSimulator::Misuse(std::string what) {
  Problem(what);
  if (policy_.raiseMisuse) throw HostFailure(what);
}

}  // namespace vl::hostsim
