#include "hostsim/properties_command.h"

#include <memory>

#include "hostsim/dialog_display.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "hostsim/signature_requests.h"
#include "hostsim/validity_texts_report.h"

namespace vl::hostsim {

namespace {

struct PropertiesOptions {
  std::string document;
  std::string language = "ENU";
  std::string screenshotDirectory;
  std::string plugInPath;  // empty: the linked plug-in
};

const char kUsage[] =
    "usage: vlhost properties FILE.pdf [--language KOR|ENU] [--screenshot DIR] [--plugin FILE.api]\n";

bool ParseOptions(const std::vector<std::string>& args, PropertiesOptions& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((arg == "--language" || arg == "--screenshot" || arg == "--plugin") && i + 1 < args.size()) {
      std::string& target = arg == "--language"     ? options.language
                            : arg == "--screenshot" ? options.screenshotDirectory
                                                    : options.plugInPath;
      target = args[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.document.empty()) {
      options.document = arg;
    } else {
      err << "vlhost properties: unexpected argument '" << arg << "'\n" << kUsage;
      return false;
    }
  }
  if (options.document.empty()) {
    err << "vlhost properties: which document?\n" << kUsage;
    return false;
  }
  if (options.language != "KOR" && options.language != "ENU") {
    err << "vlhost properties: --language is KOR or ENU\n" << kUsage;
    return false;
  }
  return true;
}

void PrintResults(std::ostream& out, const HostSimulator& host, host::Container results) {
  const auto& puts = host.Containers().Puts(results);
  if (puts.empty()) {
    out << "  validity values: none\n";
    return;
  }
  out << "  validity values:";
  for (const ContainerPut& put : puts) {
    out << " " << put.key << "=";
    if (put.kind == ContainerPut::Kind::kInteger) {
      out << put.integer;
    } else {
      out << "(" << put.bytes.size() << " bytes)";
    }
  }
  out << "\n";
}

}  // namespace

int RunPropertiesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PropertiesOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::unique_ptr<PlugInModule> module;
  if (options.plugInPath.empty()) {
    module = LinkedPlugIn();
  } else {
    std::string error;
    module = PlugInModule::Open(options.plugInPath, error);
    if (!module) {
      err << "vlhost properties: " << error << "\n";
      return 1;
    }
  }

  HostPolicy policy = HostPolicy::Current();
  policy.language = options.language;
  policy.raiseMisuse = module->LinkedIn();
  HostSimulator host(policy);
  PlugInSession session(host, module->Main(), nullptr, module->Instance());
  if (!session.Load() || host.Handler() == nullptr) {
    err << "vlhost properties: the plug-in did not load and register its handler\n";
    if (session.UnloadDue()) session.Unload();
    return 1;
  }

  int status = 0;
  try {
    DocumentModel::Document& document = host.Documents().Open(options.document);
    out << "document: " << options.document << "\n";
    const auto fields = FindSignatureFields(document.Pdf());
    int requests = 0;
    for (const SignatureField& field : fields) {
      if (!field.namesHandler) continue;
      ValidationCall call(host, document, field, RequestOptions{});
      const std::int32_t result = host.Invoke<host::handler::ValidateSignatureFn>(
          host.Handler()->validateSignature, host.Handler()->loginState, call.Request());
      call.CheckUntouched(host);
      ++requests;
      out << "field \"" << field.name << "\": validation " << result << "\n";
      PrintResults(out, host, call.Results());
      PrintValidityTexts(out, AskValidityTexts(host, call.Results()));
    }
    if (requests == 0) out << "no signature field names the handler\n";
  } catch (const DocumentError& e) {
    err << "vlhost properties: " << e.what() << "\n";
    status = 1;
  }

  if (status == 0) {
    std::string error;
    if (!PrepareDialogDisplay(options.screenshotDirectory, error)) {
      err << "vlhost properties: " << error << "\n";
      status = 2;
    } else {
      host::SigPropDialogRequest request{};
      const std::int32_t shown =
          host.Invoke<host::handler::ShowSigPropDialogFn>(host.Handler()->showSigPropDialog, nullptr, &request);
      out << "properties dialog: " << shown << "\n";
      ReportDialogDisplay(out);
      if (request.shown != 1 || request.word24 != 0) host.Problem("ShowSigPropDialog did not mark its request");
    }
  }

  if (session.UnloadDue()) session.Unload();
  for (const auto& problem : host.Problems()) out << "problem: " << problem << "\n";
  if (status == 0 && !host.Problems().empty()) status = 1;
  out << (status == 0 ? "ok" : "FAILED") << "\n";
  return status;
}

}  // namespace vl::hostsim
