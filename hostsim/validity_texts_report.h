// What the host shows as a signature's validity texts after a validation:
// it asks the handler's AnswerSigValText for kinds 1 to 9 and checks that
// each call released the value it held.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/host_simulator.h"
#include "hostsim/json_writer.h"

namespace vl::hostsim {

struct ValidityText {
  std::int32_t kind;
  bool present = false;
  bool fromUtf16 = false;  // made with ASExtra 4
  std::string text;        // UTF-8 of a UTF-16 text; the bytes of a byte text
};

// Asks the registered handler for kinds 1 to 9 with `argument` as the host's
// value; a held value left unreleased after a call is recorded as a problem.
std::vector<ValidityText> AskValidityTexts(HostSimulator& host, void* argument);

// "validity text 3: "Expired signature"" per kind, each line after `indent`;
// "(none)" for a kind without a text.
void PrintValidityTexts(std::ostream& out, const std::vector<ValidityText>& texts, const std::string& indent);
// An array of {"kind", "text", "utf16"} objects, kinds without a text left out.
void WriteValidityTexts(JsonWriter& json, const std::vector<ValidityText>& texts);

}  // namespace vl::hostsim
