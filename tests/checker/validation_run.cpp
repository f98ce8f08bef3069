#include "tests/checker/validation_run.h"

#include <stdexcept>

namespace vl::testing {

ValuesPut ValuesIn(const hostsim::HostSimulator& host, host::Container container) {
  ValuesPut values;
  for (const hostsim::ContainerPut& put : host.Containers().Puts(container)) {
    values.emplace_back(put.key, put.kind == hostsim::ContainerPut::Kind::kInteger ? put.integer : -12345);
  }
  return values;
}

ValuesPut StateValues(std::int32_t digest, std::int32_t id, std::int32_t expired) {
  return {{"digest", digest}, {"trustFlags", 0xffff}, {"id", id}, {"expired", expired}};
}

ValuesPut DateUnknownValues() { return {{"digest", 0}, {"trustFlags", 0xffff}, {"id", 1}}; }

DocumentOutcome ValidateDocument(hostsim::HostSimulator& host, const std::string& path,
                                 hostsim::RequestOptions options) {
  hostsim::DocumentModel::Document& document = host.Documents().Open(path);
  return ValidateFields(host, document, hostsim::FindSignatureFields(document.Pdf()), options);
}

DocumentOutcome ValidateFields(hostsim::HostSimulator& host, hostsim::DocumentModel::Document& document,
                               const std::vector<hostsim::SignatureField>& fields,
                               hostsim::RequestOptions options) {
  const host::SignatureHandlerRecord* record = host.Handler();
  if (record == nullptr) throw std::logic_error("no signature handler is registered");
  DocumentOutcome outcome;
  for (const hostsim::SignatureField& field : fields) {
    if (!field.namesHandler) continue;
    hostsim::ValidationCall call(host, document, field, options);
    FieldOutcome result;
    result.field = field.name;
    result.result = host.Invoke<host::handler::ValidateSignatureFn>(record->validateSignature, nullptr,
                                                                    call.Request());
    call.CheckUntouched(host);
    result.values = ValuesIn(host, call.Results());
    outcome.fields.push_back(std::move(result));
  }
  for (const hostsim::SignatureField& field : fields) outcome.layers[field.name] = hostsim::LayerShown(field.field);
  return outcome;
}

}  // namespace vl::testing
