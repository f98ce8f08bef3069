// What validating each fixture variant with the host's SHA-256 digest
// (format 4, method 3) gives, in a process where nothing was judged before
// and the date is 2024-07-15: the values every request gets and the layer
// each widget shows. The native tests and the real DLL under Wine check the
// same table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/checker/validation_run.h"

namespace vl::testing {

struct VariantExpectation {
  const char* variant;
  const char* why;
  ValuesPut values;                           // put for every field's request
  std::map<std::string, std::string> layers;  // by field name
};

inline std::vector<VariantExpectation> VariantExpectations() {
  const ValuesPut valid = StateValues(7, 4, 6);
  const ValuesPut invalid = StateValues(6, 2, 6);
  const ValuesPut expired = StateValues(7, 4, 7);
  const ValuesPut unknown = StateValues(0, 1, 6);
  return {
      {"valid", "a signer of the issuing CA, end date to come", valid, {{"Signature1", "n5"}}},
      {"expired", "the end date was yesterday", expired, {{"Signature1", "n7"}}},
      {"exempt", "number 0: the past end date does not count", valid, {{"Signature1", "n5"}}},
      {"tampered", "the host's digest differs from the signed one", invalid, {{"Signature1", "n6"}}},
      {"other-issuer", "the signer certificate is another CA's", invalid, {{"Signature1", "n6"}}},
      {"impostor-issuer", "the issuing CA's name on the signer certificate, another key's signature", invalid,
       {{"Signature1", "n6"}}},
      {"org-mismatch", "the signer information carries no organization", invalid, {{"Signature1", "n6"}}},
      {"two-fields", "each request judges both fields; the exempt second one is judged last", valid,
       {{"Signature1", "n7"}, {"Signature2", "n5"}}},
      {"nested-kids", "a kid of a field without a field type is judged", valid, {{"Approvals.Signature1", "n5"}}},
      {"kids-cycle", "the cycle is cut off and the field after it is judged", valid, {{"Signature1", "n5"}}},
      {"odd-byterange", "no verdict: the unknown state is answered", unknown, {{"Signature1", "unchanged"}}},
      {"range-past-eof", "the host's digest is used, so the short range is never read", valid,
       {{"Signature1", "n5"}}},
      {"subfilter-refused", "no verdict for a sub-filter of another name", unknown, {{"Signature1", "unchanged"}}},
      {"no-contents", "no verdict without contents", unknown, {{"Signature1", "unchanged"}}},
      {"korean-texts", "UTF-16 texts do not change the verdict", valid, {{"Signature1", "n5"}}},
  };
}

}  // namespace vl::testing
