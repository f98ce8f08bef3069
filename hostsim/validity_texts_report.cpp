#include "hostsim/validity_texts_report.h"

namespace vl::hostsim {

std::vector<ValidityText> AskValidityTexts(HostSimulator& host, void* argument) {
  std::vector<ValidityText> texts;
  const host::SignatureHandlerRecord* record = host.Handler();
  if (record == nullptr) return texts;
  for (std::int32_t kind = 1; kind <= 9; ++kind) {
    ValidityText answer{kind};
    host::Text text = host.Invoke<host::handler::AnswerSigValTextFn>(record->answerSigValText, argument, kind);
    host.ReportUnreleasedHeldValues();
    if (text != nullptr) {
      if (const auto* entry = host.FindText(text)) {
        answer.present = true;
        answer.fromUtf16 = entry->fromUtf16;
        answer.text = entry->bytes;
      } else {
        host.Problem("AnswerSigValText answered a value that is no host text");
      }
    }
    texts.push_back(answer);
  }
  return texts;
}

namespace {

// One line per text line, indented under the first.
std::string Indented(const std::string& text, const std::string& indent) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += indent + "    ";
  }
  return out;
}

}  // namespace

void PrintValidityTexts(std::ostream& out, const std::vector<ValidityText>& texts, const std::string& indent) {
  for (const ValidityText& text : texts) {
    out << indent << "validity text " << text.kind << ": ";
    if (!text.present) {
      out << "(none)\n";
      continue;
    }
    out << "\"" << Indented(text.text, indent) << "\"" << (text.fromUtf16 ? " (UTF-16)" : "") << "\n";
  }
}

void WriteValidityTexts(JsonWriter& json, const std::vector<ValidityText>& texts) {
  json.BeginArray();
  for (const ValidityText& text : texts) {
    if (!text.present) continue;
    json.BeginObject().Field("kind", text.kind).Field("text", text.text).Field("utf16", text.fromUtf16).EndObject();
  }
  json.EndArray();
}

}  // namespace vl::hostsim
