#include "hostsim/appearance_report.h"

#include <cstring>
#include <sstream>

namespace vl::hostsim {

namespace {

namespace hf = host::handler;

// Templates are short; a longer text has lost its terminator.
constexpr std::size_t kLongestTemplate = 64 * 1024;

std::optional<std::string> NameOf(const HostSimulator& host, host::Atom atom) {
  if (atom == host::kNullAtom) return std::nullopt;
  return host.AtomName(atom);
}

TemplateReport ReportTemplate(HostSimulator& host, const host::SignatureHandlerRecord& record,
                              const std::string& name) {
  TemplateReport report;
  report.name = name;
  const char* text = nullptr;
  const host::Rect* bounds = nullptr;
  host.Invoke<hf::GetAppearanceTemplateFn>(record.getAppearanceTemplate, host.AtomFor(name), &text, &bounds);
  if (bounds != nullptr) report.bounds = *bounds;
  if (text != nullptr) {
    report.hasTemplate = true;
    const void* end = std::memchr(text, 0, kLongestTemplate);
    if (end == nullptr) {
      host.Problem("GetAppearanceTemplate: the template for \"" + name + "\" has no terminating zero");
      return report;
    }
    const std::string bytes(text, static_cast<const char*>(end));
    report.length = bytes.size();
    report.firstLine = bytes.substr(0, bytes.find('\n'));
    const std::size_t lastBreak = bytes.rfind('\n');
    report.endsInQ = bytes.substr(lastBreak == std::string::npos ? 0 : lastBreak + 1) == "Q";
  }
  return report;
}

}  // namespace

std::string DescribeRect(const host::Rect& rect) {
  std::ostringstream out;
  out << rect.left / 65536.0 << ", " << rect.top / 65536.0 << ", " << rect.right / 65536.0 << ", "
      << rect.bottom / 65536.0;
  return out.str();
}

AppearanceReport ReportAppearance(HostSimulator& host, const host::SignatureHandlerRecord& record,
                                  host::Container results) {
  AppearanceReport report;
  report.layer1 = NameOf(host, host.Invoke<hf::GetAppearanceStateNameFn>(record.getAppearanceStateName, results, 1));
  report.layer3 = NameOf(host, host.Invoke<hf::GetAppearanceStateNameFn>(record.getAppearanceStateName, results, 3));
  for (const auto& name : {report.layer1, report.layer3}) {
    if (name) report.templates.push_back(ReportTemplate(host, record, *name));
  }
  return report;
}

void PrintAppearanceReport(const AppearanceReport& report, std::ostream& out, const std::string& indent) {
  out << indent << "appearance: layer 1 " << (report.layer1 ? '"' + *report.layer1 + '"' : "(null atom)")
      << ", layer 3 " << (report.layer3 ? '"' + *report.layer3 + '"' : "(null atom)") << "\n";
  for (const TemplateReport& entry : report.templates) {
    out << indent << "template \"" << entry.name << "\": ";
    if (!entry.hasTemplate) {
      out << "none";
    } else {
      out << '"' << entry.firstLine << "\", " << entry.length << " bytes";
    }
    out << ", bounding box " << (entry.bounds ? DescribeRect(*entry.bounds) : std::string("none")) << "\n";
  }
}

void WriteAppearanceReport(const AppearanceReport& report, JsonWriter& json) {
  json.BeginObject();
  json.Key("layer1");
  report.layer1 ? json.String(*report.layer1) : json.Null();
  json.Key("layer3");
  report.layer3 ? json.String(*report.layer3) : json.Null();
  json.Key("templates").BeginArray();
  for (const TemplateReport& entry : report.templates) {
    json.BeginObject().Field("name", entry.name);
    if (entry.hasTemplate) {
      json.Field("firstLine", entry.firstLine).Field("length", entry.length).Field("endsInQ", entry.endsInQ);
    } else {
      json.Key("firstLine").Null();
    }
    json.Key("boundingBox");
    if (entry.bounds) {
      json.BeginArray()
          .Double(entry.bounds->left / 65536.0)
          .Double(entry.bounds->top / 65536.0)
          .Double(entry.bounds->right / 65536.0)
          .Double(entry.bounds->bottom / 65536.0)
          .EndArray();
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray().EndObject();
}

}  // namespace vl::hostsim
