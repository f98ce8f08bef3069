#include "hostsim/validation_report.h"

#include "hostsim/validity_texts_report.h"

#include <cstdio>
#include <exception>

#include "checker/checker_state.h"
#include "hostsim/ansi_text.h"
#include "hostsim/appearance_report.h"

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
  json.BeginObject()
      .Field("field", request.field)
      .Field("format", request.format)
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
  for (std::size_t i = 0; i < context.fields.size(); ++i) {
    report.layers.push_back(FieldLayer{context.fieldNames[i], LayerShown(context.fields[i].field)});
  }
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
  for (std::size_t i = 0; i < report.validations.size(); ++i) {
    const RequestReport& request = report.validations[i];
    out << "validation " << i + 1 << ": " << Quote(request.field) << ", format " << request.format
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
    for (const std::string& problem : request.problems) out << "  problem: " << problem << "\n";
  }
  if (!report.written.empty()) out << "written: " << report.written << " (its signatures no longer cover it)\n";
  if (!report.rendered.empty()) out << "rendered: page 1 to " << report.rendered << "\n";
  for (const std::string& problem : report.problems) out << "problem: " << problem << "\n";
  out << (report.ok ? "ok" : "FAILED") << "\n";
}

}  // namespace vl::hostsim
