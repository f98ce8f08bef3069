// What `vlhost validate` reports about one document: its signature fields,
// and for each validation request the verdict its validity values tell the
// host, the callback's result, the values put, the layer every signature
// widget shows afterwards, the bytes that follow the signed ranges and, for
// the plug-in linked into vlhost, the checker's state. The report is built
// here, request by request, and printed as text or JSON from the same
// record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/containers.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/json_writer.h"
#include "hostsim/signature_requests.h"

namespace vl::hostsim {

struct FieldLayer {
  std::string field;
  std::string layer;  // "n5", "n6", "n7" or "unchanged"
};

// The checker's process-wide values, read from the plug-in linked into
// vlhost. The expiry record's key and vector are never part of it.
struct CheckerStateView {
  std::int32_t signatureState = 0;
  bool digestReady = false;
  // The checker's ANSI texts, shown as UTF-8.
  std::string reason;
  std::string location;
  std::string contactInfo;
  std::string date;
  std::string expiryEnd;
  std::int32_t expiryNumber = 0;
};

CheckerStateView ViewCheckerState();
// "unknown", "valid", "invalid", "expired", or "state N" for another value.
std::string SignatureStateName(std::int32_t state);

// What the validity values of one request tell the host, read back as it
// reads them (GetAppearanceStateName's table over "digest", default 0, and
// "expired", default 6): "digest" 0 to 2 unknown; 4, 5 or 7 valid, or
// expired unless "expired" is 6; 3 or 6 invalid, or expired likewise. A
// request that got no values at all, or a "digest" outside the table, has
// no verdict.
enum class Verdict { kNone, kUnknown, kValid, kInvalid, kExpired };

Verdict VerdictOf(const ContainerStore& containers, host::Container results);
// "VALID", "INVALID", "EXPIRED", "UNKNOWN" or "no verdict".
std::string VerdictName(Verdict verdict);
// The layer a widget shows for the verdict ("n5", "n6", "n7"); "unchanged"
// for the others.
std::string LayerOfVerdict(Verdict verdict);

// Why a request is unknown when the plug-in had no date: it put the unknown
// state's values without "expired", which it leaves out only then.
struct NoDateView {
  // The time servers in effect; empty for a plug-in file, whose own are
  // built into it.
  std::vector<std::string> timeServers;
  std::string serverAsked;  // the one the query connected to; empty for none, or unknown
  std::uint32_t error = 0;  // the time client's error: the thread's last error after the callback
};

// A further part of one request's report, printed under its name.
struct ReportSection {
  std::string name;
  std::function<void(JsonWriter&)> writeJson;                               // one JSON value
  std::function<void(std::ostream&, const std::string& indent)> printText;  // whole lines
};

struct RequestReport {
  std::string field;
  Verdict verdict = Verdict::kNone;
  std::string layer;  // the field's own, after the request
  std::optional<NoDateView> noDate;
  // The host's part: bytes of the file after the end of the signed ranges,
  // which an update appended after signing leaves; none when "ByteRange"
  // names no range.
  std::optional<std::int64_t> bytesAfterSignedRanges;
  std::int32_t format = 0;
  std::int32_t digestMethod = 0;
  std::size_t digestLength = 0;
  std::optional<std::int32_t> valueLength;  // none when "Contents" is not a string
  std::optional<std::int32_t> result;       // none when the callback did not return
  std::string failure;                      // why it did not
  std::vector<ContainerPut> puts;           // in the order put
  std::vector<FieldLayer> layers;           // every signature field of the document
  std::optional<CheckerStateView> state;
  std::vector<ReportSection> sections;
  std::vector<std::string> warnings;        // qpdf's, met while this request was handled
  std::vector<std::string> problems;        // recorded while this request was handled
};

struct FieldListing {
  std::string name;
  bool namesHandler = false;
  std::string layer;  // when the document was opened
};

struct ValidationReport {
  std::string document;
  std::string plugIn;
  std::string settings;  // the settings file, or empty for the built-in settings
  std::string error;     // why the run stopped early
  std::vector<FieldListing> fields;
  std::vector<std::string> warnings;  // qpdf's, met while opening the document and finding its fields
  std::vector<RequestReport> validations;
  std::string written;   // --out
  std::string rendered;  // --png
  std::vector<std::string> problems;
  bool ok = false;
};

// Everything a part of the report may look at, right after the validation
// callback of one request returned.
struct RequestContext {
  HostSimulator& host;
  const host::SignatureHandlerRecord& handler;
  const std::vector<SignatureField>& fields;
  const std::vector<std::string>& fieldNames;  // unique names of `fields`, for the report
  std::size_t fieldIndex;                      // the field of the request
  ValidationCall& call;
  bool linkedIn;  // the plug-in's code is linked into vlhost
  std::uint32_t lastError;  // the thread's last error right after the callback returned
};

// Fills in what one request left behind: the verdict, the values put, the
// layers, the checker's state, and the further sections.
void DescribeRequest(RequestContext& context, RequestReport& report);

// The further sections of one request: what the host asks the handler
// about a validated signature before it shows it. Each section's own
// callbacks run here, in the host's order.
void AddRequestSections(RequestContext& context, RequestReport& report);

void WriteJsonReport(const ValidationReport& report, std::ostream& out);
void WriteTextReport(const ValidationReport& report, std::ostream& out);

}  // namespace vl::hostsim
