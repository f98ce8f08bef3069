#include "tests/hostsim/scripted_plugin.h"

#include <cstring>

#include "host/host_api.h"
#include "platform/error_codes.h"
#include "platform/last_error.h"

namespace vl::testing {

namespace {

namespace op = host::op;

// What the scripted plug-in keeps of its host; one plug-in per process.
struct Binding {
  const ScriptedValidation* script = nullptr;
  host::PlugInHandle plugIn = nullptr;
  host::Table core = nullptr;
  host::Table cos = nullptr;
  host::Table asExtra = nullptr;
  host::Table acroSupport = nullptr;
  host::Table pubSec = nullptr;
  host::SignatureHandlerRecord record{};
  int loginState = 0;  // its address is the record's login state, opaque to the host
};

Binding gBinding;

template <typename Op, typename... Args>
auto Call(host::Table table, Args... args) {
  return reinterpret_cast<typename Op::Fn>(table[Op::kSelector])(args...);
}

host::Atom Atom(const char* text) { return Call<op::CoreAtomFromString>(gBinding.core, text); }

template <typename Function>
host::Callback Wrap(Function* function) {
  return Call<op::CoreMakeCallback>(gBinding.core, gBinding.plugIn, reinterpret_cast<host::PlugInFunction>(function));
}

host::CosObj Get(host::CosObj dict, const char* key) { return Call<op::CosDictGet>(gBinding.cos, dict, Atom(key)); }

std::int32_t VL_HOSTCALL Validate(LoginState*, host::ValidationRequest* request) {
  const ScriptedValidation& script = *gBinding.script;
  if (script.keepStringCopy) {
    host::CosObj fields = Get(Get(Call<op::CosDocCatalog>(gBinding.cos, request->document), "AcroForm"), "Fields");
    host::CosObj contents = Get(Get(Call<op::CosArrayGet>(gBinding.cos, fields, 0), "V"), "Contents");
    std::int32_t length = 0;
    Call<op::CosStringCopy>(gBinding.cos, contents, &length);
  }
  if (script.keepBlock) Call<op::SupportAllocate>(gBinding.acroSupport, 16u);
  if (script.putIntoNoContainer) Call<op::ContainerPutInt>(gBinding.asExtra, static_cast<void*>(request), "digest", 7);
  if (script.noDate) {
    platform::SetLastErrorValue(platform::kWsaTimedOut);
    for (const auto& [key, value] : {std::pair<const char*, std::int32_t>{"digest", 0}, {"trustFlags", 0xffff},
                                     {"id", 1}}) {
      Call<op::ContainerPutInt>(gBinding.asExtra, request->results, key, value);
    }
  } else if (script.putValues) {
    for (const auto& [key, value] : {std::pair<const char*, std::int32_t>{"digest", 6}, {"trustFlags", 0xffff},
                                     {"id", 2}, {"expired", 6}}) {
      Call<op::ContainerPutInt>(gBinding.asExtra, request->results, key, value);
    }
  }
  if (script.changeRequest) request->digestMethod = 0;
  return 1;
}

host::Atom VL_HOSTCALL StateName(host::Container, std::int32_t) { return host::kNullAtom; }

void VL_HOSTCALL Template(host::Atom, const char** text, const host::Rect** bounds) {
  *text = nullptr;
  *bounds = nullptr;
}

std::int32_t VL_HOSTCALL Succeed() { return 1; }

std::int32_t VL_HOSTCALL ImportTables() {
  auto table = [](const char* name, std::uint32_t version) {
    return Call<op::CoreGetTable>(gBinding.core, Atom(name), version);
  };
  gBinding.cos = table("Cos", 0x60000);
  gBinding.asExtra = table("ASExtra", 0x60000);
  gBinding.acroSupport = table("AcroSupport", 0x60000);
  gBinding.pubSec = table("PubSecHFT", 0x10000);
  return gBinding.cos && gBinding.asExtra && gBinding.acroSupport && gBinding.pubSec ? 1 : 0;
}

std::int32_t VL_HOSTCALL Initialize() {
  host::SignatureHandlerRecord& record = gBinding.record;
  record = host::SignatureHandlerRecord{};
  record.size = host::kHandlerRecordSize;
  record.loginState = reinterpret_cast<LoginState*>(&gBinding.loginState);
  record.validateSignature = Wrap(&Validate);
  record.getAppearanceStateName = Wrap(&StateName);
  record.getAppearanceTemplate = Wrap(&Template);
  return Call<op::PubSecRegisterHandler>(gBinding.pubSec, gBinding.plugIn, static_cast<void*>(&record)) != 0 ? 1 : 0;
}

std::int32_t VL_HOSTCALL Unload() {
  // A plug-in that forgets its handler leaves the record and its callbacks as they are.
  if (gBinding.script->stayRegistered) return 1;
  Call<op::PubSecUnregisterHandler>(gBinding.pubSec, static_cast<void*>(&gBinding.record));
  for (host::Callback callback :
       {gBinding.record.validateSignature, gBinding.record.getAppearanceStateName, gBinding.record.getAppearanceTemplate}) {
    Call<op::CoreDestroyCallback>(gBinding.core, callback);
  }
  return 1;
}

std::int32_t VL_HOSTCALL ProvideStartup(std::uint32_t, host::StartupRecord* startup) {
  startup->nameAtom = Atom("TVRL:Veltrum");
  startup->exportTables = Wrap(&Succeed);
  startup->importTables = Wrap(&ImportTables);
  startup->initialize = Wrap(&Initialize);
  startup->unload = Wrap(&Unload);
  return 1;
}

std::int32_t VL_HOSTCALL Handshake(std::uint32_t, host::HandshakeRecord* record) {
  gBinding.plugIn = record->plugIn;
  gBinding.core = record->core;
  record->provideStartup = Wrap(&ProvideStartup);
  return 1;
}

std::int32_t VL_HOSTCALL PlugInMain(std::uint32_t, std::uint32_t* versionOut, void** handshakeOut, void*) {
  *versionOut = host::kHandshakeVersion;
  *handshakeOut = reinterpret_cast<void*>(&Handshake);
  return 1;
}

class ScriptedModule final : public hostsim::PlugInModule {
 public:
  explicit ScriptedModule(const ScriptedValidation* script) { gBinding = Binding{script}; }
  host::PlugInMainFn Main() const override { return &PlugInMain; }
  void* Instance() const override { return nullptr; }
  std::string Describe() const override { return "the tests' scripted plug-in"; }
  // Treated as a loaded DLL: misuses are recorded, never raised into it.
  bool LinkedIn() const override { return false; }
};

}  // namespace

std::unique_ptr<hostsim::PlugInModule> ScriptedPlugIn(const ScriptedValidation* script) {
  return std::make_unique<ScriptedModule>(script);
}

}  // namespace vl::testing
