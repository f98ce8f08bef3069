#include "hostsim/validation_report.h"

#include "hostsim/validity_texts_report.h"

#include <cstdio>
#include <exception>

#include "checker/checker_state.h"
#include "host/settings.h"
#include "hostsim/ansi_text.h"
#include "hostsim/appearance_report.h"
#include "hostsim/time_failure.h"
#include "nettime/network_time.h"

namespace vl::hostsim {

namespace {

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::string hex;
  char pair[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// A put's value as text: the integer, a text in quotes, or bytes in hex.
std::string PutValueText(const ContainerPut& put) {
  switch (put.kind) {
    case ContainerPut::Kind::kInteger: return std::to_string(put.integer);
    case ContainerPut::Kind::kText: return '"' + std::string(put.bytes.begin(), put.bytes.end()) + '"';
    case ContainerPut::Kind::kBytes: return "<" + HexOf(put.bytes) + ">";
  }
  return {};
}

void WritePutValue(JsonWriter& json, const ContainerPut& put) {
  switch (put.kind) {
    case ContainerPut::Kind::kInteger: json.Int(put.integer); break;
    case ContainerPut::Kind::kText: json.String(std::string(put.bytes.begin(), put.bytes.end())); break;
    case ContainerPut::Kind::kBytes: json.String(HexOf(put.bytes)); break;
  }
}

const char* PutKindName(ContainerPut::Kind kind) {
  switch (kind) {
    case ContainerPut::Kind::kInteger: return "integer";
    case ContainerPut::Kind::kText: return "text";
    case ContainerPut::Kind::kBytes: return "bytes";
  }
  return "";
}

bool HasPut(const std::vector<ContainerPut>& puts, const char* key) {
  for (const ContainerPut& put : puts) {
    if (put.key == key) return true;
  }
  return false;
}

// "A", or "A and B".
std::string ServerList(const std::vector<std::string>& servers) {
  std::string text;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    if (i > 0) text += i + 1 == servers.size() ? " and " : ", ";
    text += servers[i];
  }
  return text;
}

std::string NoDateText(const NoDateView& noDate) {
  std::string text = "no date could be had: ";
  if (noDate.timeServers.empty()) {
    text += "the plug-in file's own time servers gave none";
  } else if (!noDate.serverAsked.empty()) {
    text += "the time server " + noDate.serverAsked + " gave none";
  } else {
    text += (noDate.timeServers.size() == 1 ? "the time server " : "the time servers ") +
            ServerList(noDate.timeServers) + " could not be reached";
  }
  return text + ": error " + std::to_string(noDate.error) + " (" + TimeFailureText(noDate.error) + ")";
}

void WriteNoDate(JsonWriter& json, const NoDateView& noDate) {
  json.BeginObject().Key("timeServers");
  if (noDate.timeServers.empty()) {
    json.Null();
  } else {
    json.BeginArray();
    for (const std::string& server : noDate.timeServers) json.String(server);
    json.EndArray();
  }
  json.Key("serverAsked");
  noDate.serverAsked.empty() ? json.Null() : json.String(noDate.serverAsked);
  json.Field("error", noDate.error).Field("reason", std::string(TimeFailureText(noDate.error))).EndObject();
}

// The last line: what "ok" means, or why the run failed.
std::string Outcome(const ValidationReport& report) {
  if (report.ok) return "ok: no misuse of a host value was recorded";
  std::string text = "FAILED: ";
  if (!report.error.empty()) text += report.error;
  if (!report.problems.empty()) {
    if (!report.error.empty()) text += "; ";
    text += std::to_string(report.problems.size()) +
            (report.problems.size() == 1 ? " problem was recorded" : " problems were recorded");
  }
  return text;
}

void WriteState(JsonWriter& json, const CheckerStateView& state) {
  json.BeginObject()
      .Field("signatureState", state.signatureState)
      .Field("name", SignatureStateName(state.signatureState))
      .Field("digestReady", state.digestReady)
      .Field("reason", state.reason)
      .Field("location", state.location)
      .Field("contactInfo", state.contactInfo)
      .Field("date", state.date)
      .Field("expiryEnd", state.expiryEnd)
      .Field("expiryNumber", state.expiryNumber)
      .EndObject();
}

void WriteRequest(JsonWriter& json, const RequestReport& request) {
  json.BeginObject().Field("field", request.field).Key("verdict");
  request.verdict == Verdict::kNone ? json.Null() : json.String(VerdictName(request.verdict));
  json.Field("layer", request.layer).Key("noDate");
  if (request.noDate) {
    WriteNoDate(json, *request.noDate);
  } else {
    json.Null();
  }
  json.Key("bytesAfterSignedRanges");
  request.bytesAfterSignedRanges ? json.Int(*request.bytesAfterSignedRanges) : json.Null();
  json.Field("format", request.format)
      .Field("digestMethod", request.digestMethod)
      .Field("digestLength", request.digestLength);
  json.Key("valueLength");
  request.valueLength ? json.Int(*request.valueLength) : json.Null();
  json.Key("result");
  request.result ? json.Int(*request.result) : json.Null();
  if (!request.failure.empty()) json.Field("failure", request.failure);

  // The value of each key is its last put; "puts" keeps them all in order.
  json.Key("values").BeginObject();
  std::vector<std::string> keys;
  for (const ContainerPut& put : request.puts) {
    bool seen = false;
    for (const std::string& key : keys) seen = seen || key == put.key;
    if (!seen) keys.push_back(put.key);
  }
  for (const std::string& key : keys) {
    const ContainerPut* last = nullptr;
    for (const ContainerPut& put : request.puts) {
      if (put.key == key) last = &put;
    }
    json.Key(key);
    WritePutValue(json, *last);
  }
  json.EndObject();
  json.Key("puts").BeginArray();
  for (const ContainerPut& put : request.puts) {
    json.BeginObject().Field("key", put.key).Field("kind", std::string(PutKindName(put.kind))).Key("value");
    WritePutValue(json, put);
    json.EndObject();
  }
  json.EndArray();

  json.Key("layers").BeginObject();
  for (const FieldLayer& layer : request.layers) json.Field(layer.field, layer.layer);
  json.EndObject();
  json.Key("state");
  if (request.state) {
    WriteState(json, *request.state);
  } else {
    json.Null();
  }
  for (const ReportSection& section : request.sections) {
    json.Key(section.name);
    section.writeJson(json);
  }
  json.Key("warnings").BeginArray();
  for (const std::string& warning : request.warnings) json.String(warning);
  json.EndArray();
  json.Key("problems").BeginArray();
  for (const std::string& problem : request.problems) json.String(problem);
  json.EndArray().EndObject();
}

void OptionalString(JsonWriter& json, const char* key, const std::string& value) {
  json.Key(key);
  value.empty() ? json.Null() : json.String(value);
}

std::string Quote(const std::string& text) { return '"' + text + '"'; }

}  // namespace

Verdict VerdictOf(const ContainerStore& containers, host::Container results) {
  if (containers.Puts(results).empty()) return Verdict::kNone;
  const auto digest = static_cast<std::uint32_t>(containers.GetInt(results, "digest").value_or(0));
  const bool notExpired = containers.GetInt(results, "expired").value_or(6) == 6;
  switch (digest) {
    case 0: case 1: case 2: return Verdict::kUnknown;
    case 4: case 5: case 7: return notExpired ? Verdict::kValid : Verdict::kExpired;
    case 3: case 6: return notExpired ? Verdict::kInvalid : Verdict::kExpired;
    default: return Verdict::kNone;
  }
}

std::string VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kUnknown: return "UNKNOWN";
    case Verdict::kValid: return "VALID";
    case Verdict::kInvalid: return "INVALID";
    case Verdict::kExpired: return "EXPIRED";
    case Verdict::kNone: break;
  }
  return "no verdict";
}

std::string LayerOfVerdict(Verdict verdict) {
  switch (verdict) {
    case Verdict::kValid: return "n5";
    case Verdict::kInvalid: return "n6";
    case Verdict::kExpired: return "n7";
    default: return "unchanged";
  }
}

CheckerStateView ViewCheckerState() {
  CheckerStateView view;
  view.signatureState = gSignatureState;
  view.digestReady = gDigestReady != 0;
  view.reason = Utf8Of(gSigReason);
  view.location = Utf8Of(gSigLocation);
  view.contactInfo = Utf8Of(gSigContactInfo);
  view.date = Utf8Of(gSigDate);
  view.expiryEnd = Utf8Of(gExpiryEnd);
  view.expiryNumber = gExpiryNumber;
  return view;
}

std::string SignatureStateName(std::int32_t state) {
  switch (state) {
    case kSignatureUnknown: return "unknown";
    case kSignatureValid: return "valid";
    case kSignatureInvalid: return "invalid";
    case kSignatureExpired: return "expired";
    default: return "state " + std::to_string(state);
  }
}

void DescribeRequest(RequestContext& context, RequestReport& report) {
  report.puts = context.host.Containers().Puts(context.call.Results());
  report.verdict = VerdictOf(context.host.Containers(), context.call.Results());
  if (report.verdict == Verdict::kUnknown && !HasPut(report.puts, "expired")) {
    NoDateView noDate;
    noDate.error = context.lastError;
    if (context.linkedIn) {
      const TimeServerSettings& servers = GetTimeServerSettings();
      noDate.timeServers.push_back(servers.primary);
      if (servers.fallback != servers.primary) noDate.timeServers.push_back(servers.fallback);
      noDate.serverAsked = TimeServerOfLastQuery();
    }
    report.noDate = noDate;
  }
  for (std::size_t i = 0; i < context.fields.size(); ++i) {
    report.layers.push_back(FieldLayer{context.fieldNames[i], LayerShown(context.fields[i].field)});
  }
  report.layer = report.layers.at(context.fieldIndex).layer;
  if (context.linkedIn) report.state = ViewCheckerState();
  AddRequestSections(context, report);
}

void AddRequestSections(RequestContext& context, RequestReport& report) {
  const host::SignatureHandlerRecord& handler = context.handler;
  // The appearance name for the request's result and its template.
  if (handler.getAppearanceStateName != nullptr && handler.getAppearanceTemplate != nullptr) {
    AppearanceReport appearance = ReportAppearance(context.host, handler, context.call.Results());
    report.sections.push_back(ReportSection{
        "appearance", [appearance](JsonWriter& json) { WriteAppearanceReport(appearance, json); },
        [appearance](std::ostream& out, const std::string& indent) { PrintAppearanceReport(appearance, out, indent); }});
  }
  // The validity texts of kinds 1 to 9, for the request's result container.
  if (handler.answerSigValText != nullptr) {
    const std::vector<ValidityText> texts = AskValidityTexts(context.host, context.call.Results());
    report.sections.push_back(ReportSection{
        "validityTexts", [texts](JsonWriter& json) { WriteValidityTexts(json, texts); },
        [texts](std::ostream& out, const std::string& indent) { PrintValidityTexts(out, texts, indent); }});
  }
}

void WriteJsonReport(const ValidationReport& report, std::ostream& out) {
  JsonWriter json(out);
  json.BeginObject().Field("document", report.document).Field("plugin", report.plugIn);
  OptionalString(json, "settings", report.settings);
  OptionalString(json, "error", report.error);
  json.Key("fields").BeginArray();
  for (const FieldListing& field : report.fields) {
    json.BeginObject()
        .Field("name", field.name)
        .Field("namesHandler", field.namesHandler)
        .Field("layer", field.layer)
        .EndObject();
  }
  json.EndArray();
  json.Key("warnings").BeginArray();
  for (const std::string& warning : report.warnings) json.String(warning);
  json.EndArray();
  json.Key("validations").BeginArray();
  for (const RequestReport& request : report.validations) WriteRequest(json, request);
  json.EndArray();
  OptionalString(json, "written", report.written);
  OptionalString(json, "rendered", report.rendered);
  json.Key("problems").BeginArray();
  for (const std::string& problem : report.problems) json.String(problem);
  json.EndArray().Field("ok", report.ok).EndObject();
}

void WriteTextReport(const ValidationReport& report, std::ostream& out) {
  out << "document: " << report.document << "\n"
      << "plug-in: " << report.plugIn << "\n"
      << "settings: " << (report.settings.empty() ? std::string("built in") : report.settings) << "\n";
  if (!report.error.empty()) out << "error: " << report.error << "\n";
  out << "signature fields: " << report.fields.size() << "\n";
  for (const FieldListing& field : report.fields) {
    out << "  " << Quote(field.name) << ": "
        << (field.namesHandler ? "names the handler" : "does not name the handler, not validated") << ", layer "
        << field.layer << "\n";
  }
  for (const std::string& warning : report.warnings) out << "warning: " << warning << "\n";
  for (std::size_t i = 0; i < report.validations.size(); ++i) {
    const RequestReport& request = report.validations[i];
    const bool unchanged = request.layer.empty() || request.layer == "unchanged";
    out << request.field << ": " << VerdictName(request.verdict) << " ("
        << (unchanged ? std::string("layer unchanged") : request.layer) << ")\n";
    if (request.noDate) out << "  " << NoDateText(*request.noDate) << "\n";
    if (request.verdict != Verdict::kNone && request.verdict != Verdict::kUnknown && !unchanged &&
        request.layer != LayerOfVerdict(request.verdict)) {
      out << "  note: the widget shows " << request.layer << ", not the layer of " << VerdictName(request.verdict)
          << " (" << LayerOfVerdict(request.verdict) << ")\n";
    }
    if (!request.bytesAfterSignedRanges) {
      out << "  the signature's ByteRange names no range of the file\n";
    } else if (*request.bytesAfterSignedRanges != 0) {
      out << "  " << *request.bytesAfterSignedRanges
          << " bytes of the file follow the end of the last signed range: the document was changed after "
             "signing\n";
    }
    out << "  validation " << i + 1 << ": " << Quote(request.field) << ", format " << request.format
        << ", digest method " << request.digestMethod << " (" << request.digestLength << " bytes), "
        << (request.valueLength ? "value of " + std::to_string(*request.valueLength) + " bytes" : "no value") << "\n";
    if (request.result) {
      out << "  result: " << *request.result << "\n";
    } else {
      out << "  result: none: " << request.failure << "\n";
    }
    out << "  values put:";
    if (request.puts.empty()) out << " none";
    for (std::size_t p = 0; p < request.puts.size(); ++p) {
      out << (p == 0 ? " " : ", ") << request.puts[p].key << " " << PutValueText(request.puts[p]);
    }
    out << "\n  layers:";
    for (std::size_t l = 0; l < request.layers.size(); ++l) {
      out << (l == 0 ? " " : ", ") << Quote(request.layers[l].field) << " " << request.layers[l].layer;
    }
    out << "\n";
    if (request.state) {
      const CheckerStateView& state = *request.state;
      out << "  signature state: " << state.signatureState << " (" << SignatureStateName(state.signatureState)
          << "), digest " << (state.digestReady ? "held" : "not held") << "\n"
          << "  reason: " << Quote(state.reason) << ", location: " << Quote(state.location)
          << ", contact: " << Quote(state.contactInfo) << ", date: " << Quote(state.date) << "\n"
          << "  expiry: end " << Quote(state.expiryEnd) << ", number " << state.expiryNumber << "\n";
    }
    for (const ReportSection& section : request.sections) section.printText(out, "  ");
    for (const std::string& warning : request.warnings) out << "  warning: " << warning << "\n";
    for (const std::string& problem : request.problems) out << "  problem: " << problem << "\n";
  }
  if (!report.written.empty()) out << "written: " << report.written << " (its signatures no longer cover it)\n";
  if (!report.rendered.empty()) out << "rendered: page 1 to " << report.rendered << "\n";
  for (const std::string& problem : report.problems) out << "problem: " << problem << "\n";
  out << Outcome(report) << "\n";
}

}  // namespace vl::hostsim
