#include "hostsim/load_command.h"

#include <memory>

#include "hostsim/command_line.h"
#include "hostsim/host_simulator.h"
#include "hostsim/json_writer.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "hostsim/properties_report.h"

namespace vl::hostsim {

const char kLoadUsage[] =
    "vlhost load [--language CODE] [--refuse-handler] [--plugin FILE.api] [--json] [--properties]\n"
    "            [--appearances NAME,...]\n"
    "  loads the plug-in as the host does, shows the tables it was granted and the handler record it\n"
    "  registered, unloads it and checks that everything was given back\n"
    "  --language CODE      the host's language (default ENU; KOR for Korean)\n"
    "  --refuse-handler     the host refuses the signature handler the plug-in registers\n"
    "  --plugin FILE.api    load the plug-in from this DLL (Windows build), whose settings are built in\n"
    "  --json               print the report as JSON\n"
    "  --properties         print every property answer, with the handler's login state and after unload\n"
    "  --appearances N,...  the host's stored signature appearances, in list order\n";

namespace {

struct LoadOptions {
  std::string language = "ENU";
  bool refuseHandler = false;
  bool json = false;
  bool properties = false;
  std::vector<std::string> appearances;  // the host's stored appearances
  std::string plugInPath;  // empty: the linked plug-in
};

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    if (end > start) names.push_back(list.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

bool ParseOptions(const std::vector<std::string>& args, LoadOptions& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--refuse-handler") {
      options.refuseHandler = true;
    } else if (arg == "--properties") {
      options.properties = true;
    } else if (arg == "--appearances" && i + 1 < args.size()) {
      options.appearances = SplitNames(args[++i]);
    } else if ((arg == "--language" || arg == "--plugin") && i + 1 < args.size()) {
      (arg == "--language" ? options.language : options.plugInPath) = args[++i];
    } else {
      err << "vlhost load: unexpected argument '" << arg << "'\n";
      PrintUsage(err, kLoadUsage);
      return false;
    }
  }
  return true;
}

struct HandlerView {
  bool registered = false;
  int callbacks = 0;
  bool loginState = false;
};

HandlerView ViewHandler(const HostSimulator& host) {
  HandlerView view;
  const host::SignatureHandlerRecord* record = host.Handler();
  if (record == nullptr) return view;
  view.registered = true;
  view.loginState = record->loginState != nullptr;
  view.callbacks = host.LiveCallbacksIn(*record);
  return view;
}

std::string GrantedTables(const HostSimulator& host) {
  std::string text;
  for (const auto& request : host.TableRequests()) {
    if (!request.granted) continue;
    if (!text.empty()) text += ", ";
    text += request.name + " " + Hex(request.version);
  }
  return text;
}

void PrintAnswers(const char* heading, const std::vector<PropertyAnswer>& answers, std::ostream& out) {
  out << heading << "\n";
  for (const auto& answer : answers) {
    out << "  " << answer.callback << " " << answer.key;
    if (!answer.argument.empty()) out << " (" << answer.argument << ")";
    out << ": " << answer.answer << "\n";
  }
}

void WriteAnswers(const std::vector<PropertyAnswer>& answers, JsonWriter& json) {
  json.BeginArray();
  for (const auto& answer : answers) {
    json.BeginObject()
        .Field("callback", answer.callback)
        .Field("key", answer.key)
        .Field("argument", answer.argument)
        .Field("answer", answer.answer)
        .EndObject();
  }
  json.EndArray();
}

}  // namespace

int RunLoadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    PrintUsage(out, kLoadUsage);
    return 0;
  }
  LoadOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::string error;
  std::unique_ptr<PlugInModule> module = PlugInFor(options.plugInPath, error);
  if (!module) {
    err << "vlhost load: " << error << "\n";
    return 1;
  }

  HostPolicy policy = HostPolicy::For(*module);
  policy.language = options.language;
  policy.acceptHandler = !options.refuseHandler;
  HostSimulator host(policy);
  host.Appearances().stored = options.appearances;
  PlugInSession session(host, module->Main(), nullptr, module->Instance());

  session.Load();
  const HandlerView afterInit = ViewHandler(host);
  PropertyCallbacks propertyCallbacks;
  std::vector<PropertyAnswer> withLoginState, withoutLoginState;
  if (options.properties && host.Handler() != nullptr) {
    propertyCallbacks = PropertyCallbacks::Of(host, *host.Handler());
    withLoginState = AskProperties(host, propertyCallbacks);
  }
  // A host that refuses the record: the plug-in takes it down at once
  // (every callback it made for it destroyed before initialisation
  // returns), may answer initialisation either way, and asks for no
  // unregistration at unload.
  const bool refused = options.refuseHandler && host.HandlerRegistrations() > 0;
  std::size_t refusedCallbacksLive = 0;
  for (host::Callback callback : host.RefusedCallbacks()) refusedCallbacksLive += host.IsLive(callback) ? 1 : 0;

  const std::size_t callbacksBeforeUnload = host.CallbacksDestroyed();
  const int unregistrationsBeforeUnload = host.HandlerUnregistrations();
  if (session.UnloadDue()) session.Unload();
  // The plug-in is still loaded, but its record and login state are gone.
  if (options.properties && propertyCallbacks.answerBool != nullptr) {
    withoutLoginState = AskProperties(host, propertyCallbacks);
  }
  if (const std::size_t open = host.Appearances().ListsLeftOpen(); open != 0) {
    host.Problem("PubSecHFT.8: " + std::to_string(open) + " list(s) of stored appearances opened and not closed");
  }
  const std::size_t handlerCallbacksDestroyed = host.CallbacksDestroyed() - callbacksBeforeUnload;
  const int unregistrationsAtUnload = host.HandlerUnregistrations() - unregistrationsBeforeUnload;

  bool started = session.Steps().size() >= 6;
  for (const auto& step : session.Steps()) {
    if (step.name == "unload") continue;
    if (step.result == 0 && !(refused && step.name == "initialize")) started = false;
  }
  const bool takenDown = !refused || (refusedCallbacksLive == 0 && unregistrationsAtUnload == 0 &&
                                      !host.RefusedCallbacks().empty());
  const bool clean = started && takenDown && host.Handler() == nullptr && host.EventHandlers().empty() &&
                     host.Problems().empty();

  if (options.json) {
    JsonWriter json(out);
    json.BeginObject().Field("plugin", module->Describe()).Field("language", options.language);
    json.Key("steps").BeginArray();
    for (const auto& step : session.Steps()) {
      json.BeginObject().Field("step", step.name).Field("result", step.result).EndObject();
    }
    json.EndArray();
    json.Field("answeredVersion", session.AnsweredVersion())
        .Field("plugInName", host.AtomName(session.StartupRecord().nameAtom))
        .Field("tablesGranted", GrantedTables(host))
        .Field("handlerRegistered", afterInit.registered)
        .Field("handlerCallbacks", afterInit.callbacks)
        .Field("handlerLoginState", afterInit.loginState)
        .Field("handlerRefused", refused)
        .Field("refusedCallbacks", host.RefusedCallbacks().size())
        .Field("refusedCallbacksLive", refusedCallbacksLive)
        .Field("unregistrationsAtUnload", unregistrationsAtUnload)
        .Field("callbacksDestroyedAtUnload", handlerCallbacksDestroyed)
        .Field("handlerHeldAfterUnload", host.Handler() != nullptr)
        .Field("eventHandlersLeft", host.EventHandlers().size());
    if (options.properties) {
      json.Key("properties").BeginObject().Key("withLoginState");
      WriteAnswers(withLoginState, json);
      json.Key("withoutLoginState");
      WriteAnswers(withoutLoginState, json);
      json.EndObject();
    }
    json.Key("problems").BeginArray();
    for (const auto& problem : host.Problems()) json.String(problem);
    json.EndArray().Field("ok", clean).EndObject();
    return clean ? 0 : 1;
  }

  out << "plug-in: " << module->Describe() << "\n"
      << "host language: " << options.language << "\n";
  for (const auto& step : session.Steps()) {
    out << "  " << step.name << ": " << step.result;
    if (step.name == "PlugInMain") out << " (handshake version " << Hex(session.AnsweredVersion()) << ")";
    if (step.name == "start-up record") {
      out << " (plug-in name \"" << host.AtomName(session.StartupRecord().nameAtom) << "\")";
    }
    out << "\n";
  }
  out << "tables granted: " << GrantedTables(host) << "\n";
  if (afterInit.registered) {
    out << "signature handler: registered, " << afterInit.callbacks << " callbacks, "
        << (afterInit.loginState ? "with" : "without") << " a login state\n";
  } else if (refused) {
    out << "signature handler: refused by the host; " << host.RefusedCallbacks().size() - refusedCallbacksLive
        << " of its " << host.RefusedCallbacks().size() << " callbacks destroyed\n";
  } else {
    out << "signature handler: not registered\n";
  }
  out << "unload: " << handlerCallbacksDestroyed << " callbacks destroyed, handler "
      << (host.Handler() == nullptr ? "released" : "still held") << " (" << unregistrationsAtUnload
      << (unregistrationsAtUnload == 1 ? " unregistration" : " unregistrations") << "), "
      << host.EventHandlers().size() << " event handlers left\n";
  if (options.properties) {
    PrintAnswers("properties, with the record's login state (none given):", withLoginState, out);
    PrintAnswers("properties, after unload (no login state):", withoutLoginState, out);
  }
  for (const auto& problem : host.Problems()) out << "problem: " << problem << "\n";
  out << (clean ? "ok" : "FAILED") << "\n";
  return clean ? 0 : 1;
}

}  // namespace vl::hostsim
