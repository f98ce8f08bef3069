#include "hostsim/appearance_command.h"

#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <memory>

#include "hostsim/appearance_report.h"
#include "hostsim/command_line.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/page_render.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "hostsim/signature_requests.h"

namespace vl::hostsim {

const char kAppearanceUsage[] =
    "vlhost appearance FILE.pdf FIELD [--page N] [--out OUT.pdf] [--png OUT.png] [--plugin FILE.api]\n"
    "  has the handler build the signature field's appearance XObject, makes it the widget's normal\n"
    "  appearance and renders the page\n"
    "  --page N           the page on view when the handler asks (default 1)\n"
    "  --out OUT.pdf      the document with the new appearance (default: next to the PNG, or none)\n"
    "  --png OUT.png      a render of the widget's page (native build; pdftoppm)\n"
    "  --plugin FILE.api  load the plug-in from this DLL (Windows build), whose settings are built in\n";

namespace {

// The request words at positions 12 and 16: values of this host's own, so
// that the text layer can tell they were handed on unchanged.
constexpr std::uint32_t kRequestWord12 = 0x0c0c0c0c;
constexpr std::uint32_t kRequestWord16 = 0x10101010;
constexpr int kRenderDpi = 144;

struct AppearanceOptions {
  std::string path;
  std::string field;
  int page = 1;
  std::string out;
  bool outBesidePng = false;  // no --out: the document goes next to the PNG
  std::string png;
  std::string plugInPath;
};

bool ParseOptions(const std::vector<std::string>& args, AppearanceOptions& options, std::ostream& err) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--page" && hasValue) {
      const std::string& value = args[++i];
      std::size_t used = 0;
      try {
        options.page = std::stoi(value, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != value.size() || options.page < 1) {
        err << "vlhost appearance: --page needs a page number from 1\n";
        PrintUsage(err, kAppearanceUsage);
        return false;
      }
    } else if (arg == "--out" && hasValue) {
      options.out = args[++i];
    } else if (arg == "--png" && hasValue) {
      options.png = args[++i];
    } else if (arg == "--plugin" && hasValue) {
      options.plugInPath = args[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      err << "vlhost appearance: unexpected argument '" << arg << "'\n";
      PrintUsage(err, kAppearanceUsage);
      return false;
    }
  }
  std::string problem = positional.size() < 2   ? "which document and field?"
                        : positional.size() > 2 ? "unexpected argument '" + positional[2] + "'"
                                                : "";
  for (const std::string* path : {&options.out, &options.png}) {
    if (problem.empty() && !DirectoryInsteadOfFile(*path).empty()) {
      problem = (path == &options.out ? "--out: " : "--png: ") + DirectoryInsteadOfFile(*path);
    }
  }
  if (!problem.empty()) {
    err << "vlhost appearance: " << problem << "\n";
    PrintUsage(err, kAppearanceUsage);
    return false;
  }
  options.path = positional[0];
  options.field = positional[1];
  if (options.out.empty() && !options.png.empty()) {
    options.out = options.png + ".pdf";
    options.outBesidePng = true;
  }
  return true;
}

// The page (from 1) whose "Annots" hold the widget; 0 when none does.
int PageOf(QPDF& pdf, QPDFObjectHandle widget) {
  std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QPDFObjectHandle annots = pages[i].getKey("/Annots");
    if (!annots.isArray()) continue;
    for (auto& annot : annots.aitems()) {
      if (annot.isIndirect() && widget.isIndirect() && annot.getObjGen() == widget.getObjGen()) {
        return static_cast<int>(i) + 1;
      }
    }
  }
  return 0;
}

std::string Entry(QPDFObjectHandle dict, const char* key) {
  QPDFObjectHandle value = dict.getKey(key);
  return value.isNull() ? std::string("(none)") : value.unparse();
}

}  // namespace

int RunAppearanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    PrintUsage(out, kAppearanceUsage);
    return 0;
  }
  AppearanceOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::string error;
  std::unique_ptr<PlugInModule> module = PlugInFor(options.plugInPath, error);
  if (!module) {
    err << "vlhost appearance: " << error << "\n";
    return 1;
  }

  HostSimulator host(HostPolicy::For(*module));
  DocumentModel::Document* document = nullptr;
  try {
    document = &host.Documents().Open(options.path);
  } catch (const DocumentError& e) {
    err << "vlhost appearance: " << e.what() << "\n";
    return 1;
  }
  QPDF& pdf = document->Pdf();
  const int pages = static_cast<int>(pdf.getAllPages().size());
  if (options.page > pages) {
    err << "vlhost appearance: the document has " << pages << " page(s), not " << options.page << "\n";
    return 1;
  }
  document->pageOnView = options.page - 1;

  const auto fields = FindSignatureFields(pdf);
  const SignatureField* field = nullptr;
  for (const auto& candidate : fields) {
    if (candidate.name == options.field) field = &candidate;
  }
  if (field == nullptr) {
    err << "vlhost appearance: no signature field \"" << options.field << "\"; the document has";
    if (fields.empty()) err << " none";
    for (const auto& candidate : fields) err << " \"" << candidate.name << "\"";
    err << "\n";
    return 1;
  }
  QPDFObjectHandle widget = WidgetOf(field->field);

  PlugInSession session(host, module->Main(), nullptr, module->Instance());
  if (!session.Load() || host.Handler() == nullptr) {
    err << "vlhost appearance: the plug-in did not load and register its handler\n";
    if (session.UnloadDue()) session.Unload();
    return 1;
  }

  host::AppearanceRequest request{};
  request.document = document->AsDoc();
  request.word12 = kRequestWord12;
  request.word16 = kRequestWord16;
  request.field = host.Documents().Wrap(*document, field->field);
  host.Appearances().request = SignatureAppearances::Request{kRequestWord12, kRequestWord16, request.field};
  host::CosObj result{0xdeadbeef, 0xdeadbeef};
  const std::int32_t answered = host.Invoke<host::handler::CreateAppearanceXObjectFn>(
      host.Handler()->createAppearanceXObject, nullptr, &result, &request);
  session.Unload();

  out << "field: \"" << field->name << "\", page on view " << options.page << "\n";
  out << "CreateAppearanceXObject: " << answered << "\n";
  auto resolved = host.Documents().Resolve(result);
  bool made = false;
  if (answered != 1) {
    out << "appearance: none, the callback failed\n";
  } else if (!resolved) {
    host.Problem("CreateAppearanceXObject handed back a value that is no object");
  } else if (resolved->document == nullptr) {
    out << "appearance: the null object\n";
  } else if (!resolved->object.isStream()) {
    host.Problem("CreateAppearanceXObject handed back an object that is no stream");
  } else {
    made = true;
    QPDFObjectHandle dict = resolved->object.getDict();
    out << "appearance: object " << resolved->object.getObjGen().unparse(' ') << ", Type " << Entry(dict, "/Type")
        << ", Subtype " << Entry(dict, "/Subtype") << ", FormType " << Entry(dict, "/FormType") << ", Matrix "
        << Entry(dict, "/Matrix") << ", BBox " << Entry(dict, "/BBox") << "\n";
    for (const auto& layer : host.Appearances().textLayers) {
      out << "text layer: \"" << layer.text << "\" in " << DescribeRect(layer.bounds) << "\n";
    }
  }

  bool written = true;
  if (made && widget.isDictionary() && !options.out.empty()) {
    QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
    appearances.replaceKey("/N", resolved->object);
    widget.replaceKey("/AP", appearances);
    widget.removeKey("/AS");
    bool kept = false;  // the document file is there
    try {
      QPDFWriter writer(pdf, options.out.c_str());
      writer.setCompressStreams(false);
      writer.write();
      kept = true;
    } catch (const std::exception& e) {
      err << "vlhost appearance: cannot write " << options.out << ": " << e.what() << "\n";
      written = false;
    }
    std::string rendered;
    if (kept && !options.png.empty()) {
      const int widgetPage = PageOf(pdf, widget);
      const int page = widgetPage != 0 ? widgetPage : options.page;
      std::string error;
      if (RenderPageToPng(options.out, page, options.png, kRenderDpi, error)) {
        rendered = "rendered: page " + std::to_string(page) + " to " + options.png + "\n";
      } else {
        err << "vlhost appearance: " << error << "\n";
        written = false;
        // A render that fails leaves nothing behind, nor the document made for it.
        if (options.outBesidePng) kept = std::remove(options.out.c_str()) != 0;
      }
    }
    if (kept) out << "written: " << options.out << "\n";
    out << rendered;
  }

  for (const auto& problem : host.Problems()) out << "problem: " << problem << "\n";
  const bool ok = answered == 1 && made && written && host.Problems().empty();
  out << (ok ? "ok" : "FAILED") << "\n";
  return ok ? 0 : 1;
}

}  // namespace vl::hostsim
