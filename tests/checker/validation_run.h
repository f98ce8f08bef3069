// The host's side of validating a document, as the signature framework does
// it: each signature field whose signature names the handler gets its own
// validation request, with the host's digest of the field's byte ranges, in
// the order of the fields; afterwards the widgets' layers are looked at.
// Shared by the native tests and the Windows tests of the real DLL.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/host_simulator.h"
#include "hostsim/signature_requests.h"

namespace vl::testing {

using ValuesPut = std::vector<std::pair<std::string, std::int32_t>>;

struct FieldOutcome {
  std::string field;
  std::int32_t result = 0;  // what the callback answered
  ValuesPut values;         // what it put into the result container, in order
};

struct DocumentOutcome {
  std::vector<FieldOutcome> fields;
  std::map<std::string, std::string> layers;  // by field name: "n5", "n6", "n7" or "unchanged"
};

// Validates every signature field of `path` that names the handler through
// the handler record's validation callback.
DocumentOutcome ValidateDocument(hostsim::HostSimulator& host, const std::string& path,
                                 hostsim::RequestOptions options = {});
// The same over a document that is open already, whose signature fields
// FindSignatureFields gave.
DocumentOutcome ValidateFields(hostsim::HostSimulator& host, hostsim::DocumentModel::Document& document,
                               const std::vector<hostsim::SignatureField>& fields,
                               hostsim::RequestOptions options = {});

// What a container holds, in put order.
ValuesPut ValuesIn(const hostsim::HostSimulator& host, host::Container container);

// The four values of a state: "digest", "trustFlags", "id", "expired".
ValuesPut StateValues(std::int32_t digest, std::int32_t id, std::int32_t expired);
// The three values of a validation without a network date.
ValuesPut DateUnknownValues();

}  // namespace vl::testing
