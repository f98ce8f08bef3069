#include "hostsim/validate_command.h"

#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "hostsim/command_line.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/page_render.h"
#include "hostsim/plugin_session.h"
#include "hostsim/scratch_folder.h"
#include "hostsim/settings_file.h"
#include "hostsim/signature_requests.h"
#include "hostsim/validation_report.h"
#include "platform/last_error.h"

namespace vl::hostsim {

const char kValidateUsage[] =
    "vlhost validate FILE.pdf [--settings FILE] [--format N] [--method M] [--plugin FILE.api] [--json]\n"
    "                [--out OUT.pdf] [--png OUT.png] [--timings]\n"
    "  validates every signature field whose signature names TVRL:Veltrum, one request after another,\n"
    "  and reports for each the verdict the validity values tell, the layer the widget shows, the\n"
    "  values, the handler's answers and every misuse of a host value\n"
    "  --settings FILE    the plug-in's settings as JSON: organization, issuing_certificate (a path,\n"
    "                     relative to FILE's folder), expiry_key, expiry_iv, time_servers [PRIMARY,\n"
    "                     FALLBACK]; a setting left out keeps its built-in value (not with --plugin)\n"
    "  --format N         the request's signature format (default 4, CMS)\n"
    "  --method M         the request's digest method: 3 or 5 SHA-256 (default 3), 2 SHA-1, 0 none\n"
    "  --plugin FILE.api  load the plug-in from this DLL (Windows build), whose settings are built in\n"
    "  --json             print the report as JSON\n"
    "  --out OUT.pdf      write the document with the layers as switched; the signatures no longer\n"
    "                     cover it\n"
    "  --png OUT.png      render the switched document's first page (native build; pdftoppm)\n"
    "  --timings          print the seconds of loading, opening the document, validating and\n"
    "                     unloading to the error output\n";

namespace {

#if defined(_WIN32)
// vlhost.exe runs under Wine here, where it cannot start the native pdftoppm.
constexpr bool kCanRenderPages = false;
#else
constexpr bool kCanRenderPages = true;
#endif
constexpr int kRenderDpi = 144;

bool ParseInt32(const std::string& text, std::int32_t& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<std::int32_t>(parsed);
  return true;
}

bool Usage(std::ostream& err, const std::string& problem) {
  err << "vlhost validate: " << problem << "\n";
  PrintUsage(err, kValidateUsage);
  return false;
}

bool ParseOptions(const std::vector<std::string>& args, ValidateOptions& options, std::ostream& err) {
  bool haveDocument = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--settings" || arg == "--format" || arg == "--method" || arg == "--plugin" ||
                            arg == "--out" || arg == "--png";
    if (arg == "--json" || arg == "--timings") {
      (arg == "--json" ? options.json : options.timings) = true;
      continue;
    }
    if (takesValue) {
      if (i + 1 == args.size() || args[i + 1].empty()) return Usage(err, arg + " needs a value");
      const std::string& value = args[++i];
      std::string* target = arg == "--settings" ? &options.settingsPath
                            : arg == "--plugin" ? &options.plugInPath
                            : arg == "--out"    ? &options.outPath
                            : arg == "--png"    ? &options.pngPath
                                                : nullptr;
      if (target != nullptr) {
        if (!target->empty()) return Usage(err, arg + " is given twice");
        *target = value;
      } else if (!ParseInt32(value, arg == "--format" ? options.format : options.digestMethod)) {
        return Usage(err, arg + " needs a whole number, not '" + value + "'");
      }
      continue;
    }
    if (arg.empty() || arg[0] == '-' || haveDocument) return Usage(err, "unexpected argument '" + arg + "'");
    options.document = arg;
    haveDocument = true;
  }
  if (!haveDocument) return Usage(err, "which document?");
  if (!options.settingsPath.empty() && !options.plugInPath.empty()) {
    return Usage(err, "--settings cannot be used with --plugin: a plug-in file has its settings built in");
  }
  if (!options.pngPath.empty() && !kCanRenderPages) {
    return Usage(err, "--png needs poppler's pdftoppm, which this Windows build cannot start; write the document "
                      "with --out and render it with the native vlhost or pdftoppm");
  }
  std::error_code failed;
  for (const std::string* path : {&options.outPath, &options.pngPath}) {
    if (const std::string directory = DirectoryInsteadOfFile(*path); !directory.empty()) {
      return Usage(err, (path == &options.outPath ? "--out: " : "--png: ") + directory);
    }
    if (!path->empty() && std::filesystem::equivalent(*path, options.document, failed)) {
      return Usage(err, "--out and --png must not name the document itself");
    }
  }
  if (!options.outPath.empty() && (options.outPath == options.pngPath ||
                                   std::filesystem::equivalent(options.outPath, options.pngPath, failed))) {
    return Usage(err, "--out and --png must name two files");
  }
  return true;
}

// Names for the report: the fields' own, made unique where two agree.
std::vector<std::string> UniqueNames(const std::vector<SignatureField>& fields) {
  std::vector<std::string> names;
  for (const SignatureField& field : fields) {
    std::string name = field.name;
    for (int n = 2;; ++n) {
      bool taken = false;
      for (const std::string& other : names) taken = taken || other == name;
      if (!taken) break;
      name = field.name + " (" + std::to_string(n) + ")";
    }
    names.push_back(name);
  }
  return names;
}

// "1 string copy", "2 string copies".
std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the plug-in took from the host and never gave back.
void ReportLeaks(HostSimulator& host) {
  if (const std::size_t copies = host.LiveAllocationsFrom("Cos.57")) {
    host.Problem(Count(copies, "string copy", "string copies") + " made by Cos.57 never released with AcroSupport.3");
  }
  if (const std::size_t blocks = host.LiveAllocationsFrom("AcroSupport.1")) {
    host.Problem(Count(blocks, "block", "blocks") + " allocated with AcroSupport.1 never freed");
  }
  host.ReportUnreleasedHeldValues();
}

// Unloads as `vlhost load` does and checks that everything was given back.
void Unload(HostSimulator& host, PlugInSession& session) {
  if (session.UnloadDue()) session.Unload();
  if (host.Handler() != nullptr) host.Problem("the signature handler is still registered after unload");
  if (!host.EventHandlers().empty()) {
    host.Problem(Count(host.EventHandlers().size(), "event handler", "event handlers") +
                 " still registered after unload");
  }
  ReportLeaks(host);
}

std::string LoadFailure(const PlugInSession& session) {
  for (const auto& step : session.Steps()) {
    if (step.result == 0) return "the plug-in did not load: " + step.name + " answered 0";
  }
  return "the plug-in did not load";
}

// What qpdf warned of since it was last asked, in its words.
std::vector<std::string> TakeWarnings(QPDF& pdf) {
  std::vector<std::string> warnings;
  for (const QPDFExc& warning : pdf.getWarnings()) warnings.push_back(warning.what());
  return warnings;
}

// The host's part: how many bytes of the file follow the signed ranges.
std::optional<std::int64_t> BytesAfterSignedRanges(DocumentModel::Document& document, const SignatureField& field) {
  QPDFObjectHandle fieldObject = field.field;
  const std::optional<std::int64_t> end = SignedRangesEnd(fieldObject.getKey("/V"));
  if (!end) return std::nullopt;
  return std::max<std::int64_t>(document.file->Size() - *end, 0);
}

void Validate(HostSimulator& host, const ValidateOptions& options, bool linkedIn, DocumentModel::Document& document,
              const std::vector<SignatureField>& fields, const std::vector<std::string>& names,
              ValidationReport& report) {
  const host::SignatureHandlerRecord& handler = *host.Handler();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].namesHandler) continue;
    const std::size_t problemsBefore = host.Problems().size();
    RequestReport request;
    request.field = names[i];
    request.format = options.format;
    request.digestMethod = options.digestMethod;
    try {
      request.bytesAfterSignedRanges = BytesAfterSignedRanges(document, fields[i]);
      ValidationCall call(host, document, fields[i], RequestOptions{options.format, options.digestMethod});
      request.digestLength = call.Digest().size();
      if (call.HasValue()) request.valueLength = call.Request()->valueLength;
      std::uint32_t lastError = 0;
      try {
        // No login state: the host passes none here.
        request.result =
            host.Invoke<host::handler::ValidateSignatureFn>(handler.validateSignature, nullptr, call.Request());
        // The thread's last error as the callback left it: after a failed
        // time query, the time client's (the host's operations leave it be).
        lastError = platform::GetLastErrorValue();
      } catch (const std::exception& e) {
        request.failure = std::string("an exception left the validation callback: ") + e.what();
        host.Problem(request.failure);
      }
      call.CheckUntouched(host);
      RequestContext context{host, handler, fields, names, i, call, linkedIn, lastError};
      DescribeRequest(context, request);
    } catch (const std::exception& e) {
      host.Problem("validating \"" + names[i] + "\": " + e.what());
    }
    request.warnings = TakeWarnings(document.Pdf());
    const auto& problems = host.Problems();
    request.problems.assign(problems.begin() + static_cast<std::ptrdiff_t>(problemsBefore), problems.end());
    report.validations.push_back(std::move(request));
  }
}

// False with qpdf's reason when the document cannot be written to `path`.
bool WriteDocument(QPDF& pdf, const std::string& path, std::string& reason) {
  try {
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
    return false;
  }
}

// Wall-clock seconds of the steps of a run, for --timings.
class StepTimer {
 public:
  void Lap(const char* step) {
    const auto now = std::chrono::steady_clock::now();
    laps_.emplace_back(step, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  void Restart() { last_ = std::chrono::steady_clock::now(); }
  void Print(std::ostream& err) const {
    std::string line = "timings:";
    for (const auto& [step, seconds] : laps_) {
      char text[64];
      std::snprintf(text, sizeof text, " %s %.6f s", step, seconds);
      line += text;
    }
    err << line << "\n";
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::vector<std::pair<const char*, double>> laps_;
};

}  // namespace

int RunValidation(const ValidateOptions& options, PlugInModule& module, std::ostream& out, std::ostream& err) {
  HostPolicy policy = HostPolicy::For(module);
  policy.language = options.language;
  HostSimulator host(policy);
  PlugInSession session(host, module.Main(), nullptr, module.Instance());

  ValidationReport report;
  report.document = options.document;
  report.plugIn = module.Describe();
  report.settings = options.settingsPath;

  DocumentModel::Document* document = nullptr;
  std::vector<SignatureField> fields;
  std::vector<std::string> names;
  StepTimer timer;
  const bool loaded = session.Load();
  timer.Lap("load");
  if (!loaded || host.Handler() == nullptr) {
    report.error = loaded ? "the plug-in registered no signature handler" : LoadFailure(session);
  } else {
    try {
      document = &host.Documents().Open(options.document);
      fields = FindSignatureFields(document->Pdf());
      report.warnings = TakeWarnings(document->Pdf());
      names = UniqueNames(fields);
      for (std::size_t i = 0; i < fields.size(); ++i) {
        report.fields.push_back(FieldListing{names[i], fields[i].namesHandler, LayerShown(fields[i].field)});
      }
    } catch (const std::exception& e) {
      // qpdf reads lazily: a damaged object can fail the walk too.
      report.error = document == nullptr ? std::string(e.what())
                                         : "cannot read " + options.document + " as a PDF: " + e.what();
      document = nullptr;
    }
  }
  timer.Lap("open");
  if (document != nullptr) Validate(host, options, module.LinkedIn(), *document, fields, names, report);
  timer.Lap("validation");
  if (document != nullptr && options.afterValidation) {
    options.afterValidation(host);
    timer.Restart();  // not part of any step timed
  }
  Unload(host, session);
  timer.Lap("unload");

  std::string failure;
  if (document != nullptr && !options.outPath.empty()) {
    std::string reason;
    if (WriteDocument(document->Pdf(), options.outPath, reason)) {
      report.written = options.outPath;
    } else {
      failure = "cannot write " + options.outPath + ": " + reason;
    }
  }
  if (document != nullptr && !options.pngPath.empty() && failure.empty()) {
    // Without --out the page is rendered from a copy in a folder of our own.
    std::string problem, ignored;
    std::unique_ptr<ScratchFolder> scratch;
    std::string source = options.outPath;
    if (source.empty()) {
      scratch = std::make_unique<ScratchFolder>("vlhost-validate", problem);
      if (!scratch->Path().empty()) {
        source = (scratch->Path() / "document.pdf").string();
        if (!WriteDocument(document->Pdf(), source, ignored)) {
          source.clear();
          problem = "cannot write the copy of the document to render";
        }
      }
    }
    if (source.empty()) {
      failure = "cannot render page 1 to " + options.pngPath + ": " + problem;
    } else if (RenderPageToPng(source, 1, options.pngPath, kRenderDpi, failure)) {
      report.rendered = options.pngPath;
    }
  }
  if (!failure.empty() && report.error.empty()) report.error = failure;

  report.problems = host.Problems();
  report.ok = report.error.empty() && report.problems.empty();
  if (options.json) {
    WriteJsonReport(report, out);
  } else {
    WriteTextReport(report, out);
  }
  if (!report.error.empty()) err << "vlhost " << options.command << ": " << report.error << "\n";
  if (options.timings) timer.Print(err);
  return report.ok ? 0 : 1;
}

int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    PrintUsage(out, kValidateUsage);
    return 0;
  }
  ValidateOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::string error;
  if (!UseSettingsFile(options.settingsPath, error)) {
    err << "vlhost validate: " << error << "\n";
    return 2;
  }

  std::unique_ptr<PlugInModule> module = PlugInFor(options.plugInPath, error);
  if (!module) {
    err << "vlhost validate: " << error << "\n";
    return 1;
  }
  return RunValidation(options, *module, out, err);
}

}  // namespace vl::hostsim
