// vlhost properties: `vlhost validate`'s run (every handler field validated
// as the host does, the report with the validity texts of each request),
// then, with the plug-in still loaded, the host asks for the signature's
// properties and the dialog is shown as this build can show it.
#include "hostsim/properties_command.h"

#include <memory>
#include <sstream>

#include "hostsim/command_line.h"
#include "hostsim/dialog_display.h"
#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/settings_file.h"
#include "hostsim/validate_command.h"

namespace vl::hostsim {

const char kPropertiesUsage[] =
    "vlhost properties FILE.pdf [--settings FILE] [--language KOR|ENU] [--screenshot DIR] [--plugin FILE.api]\n"
    "  validates the document as vlhost validate does, then shows the signature's properties dialog:\n"
    "  natively every control's id and text is printed; under Windows the real dialog is shown (close it\n"
    "  to go on)\n"
    "  --settings FILE     the plug-in's settings as JSON, as for vlhost validate (not with --plugin)\n"
    "  --language KOR|ENU  the host's language (default ENU); natively Korean texts also need\n"
    "                      LC_ALL=ko_KR.UTF-8\n"
    "  --screenshot DIR    save each tab as DIR/tab-N.bmp after switching to it, and close the dialog\n"
    "                      (Windows build)\n"
    "  --plugin FILE.api   load the plug-in from this DLL (Windows build), whose settings are built in\n";

namespace {

struct PropertiesOptions {
  std::string document;
  std::string settingsPath;
  std::string language = "ENU";
  std::string screenshotDirectory;
  std::string plugInPath;  // empty: the linked plug-in
};

bool Usage(std::ostream& err, const std::string& problem) {
  err << "vlhost properties: " << problem << "\n";
  PrintUsage(err, kPropertiesUsage);
  return false;
}

bool ParseOptions(const std::vector<std::string>& args, PropertiesOptions& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--settings" || arg == "--language" || arg == "--screenshot" || arg == "--plugin") {
      if (i + 1 == args.size() || args[i + 1].empty()) return Usage(err, arg + " needs a value");
      std::string& target = arg == "--settings"     ? options.settingsPath
                            : arg == "--language"   ? options.language
                            : arg == "--screenshot" ? options.screenshotDirectory
                                                    : options.plugInPath;
      target = args[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.document.empty()) {
      options.document = arg;
    } else {
      return Usage(err, "unexpected argument '" + arg + "'");
    }
  }
  if (options.document.empty()) return Usage(err, "which document?");
  if (options.language != "KOR" && options.language != "ENU") return Usage(err, "--language is KOR or ENU");
  if (!options.settingsPath.empty() && !options.plugInPath.empty()) {
    return Usage(err, "--settings cannot be used with --plugin: a plug-in file has its settings built in");
  }
  return true;
}

}  // namespace

int RunPropertiesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    PrintUsage(out, kPropertiesUsage);
    return 0;
  }
  PropertiesOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::string error;
  if (!PrepareDialogDisplay(options.screenshotDirectory, error)) {
    err << "vlhost properties: " << error << "\n";
    return 2;
  }
  if (!UseSettingsFile(options.settingsPath, error)) {
    err << "vlhost properties: " << error << "\n";
    return 2;
  }

  std::unique_ptr<PlugInModule> module = PlugInFor(options.plugInPath, error);
  if (!module) {
    err << "vlhost properties: " << error << "\n";
    return 1;
  }

  ValidateOptions validate;
  validate.command = "properties";
  validate.document = options.document;
  validate.settingsPath = options.settingsPath;
  validate.plugInPath = options.plugInPath;
  validate.language = options.language;
  std::ostringstream dialog;
  bool shown = false;
  validate.afterValidation = [&](HostSimulator& host) {
    host::SigPropDialogRequest request{};
    const std::int32_t answer =
        host.Invoke<host::handler::ShowSigPropDialogFn>(host.Handler()->showSigPropDialog, nullptr, &request);
    shown = true;
    dialog << "properties dialog: " << answer << "\n";
    ReportDialogDisplay(dialog);
    if (answer != 1) host.Problem("ShowSigPropDialog answered " + std::to_string(answer));
    if (request.shown != 1 || request.word24 != 0) host.Problem("ShowSigPropDialog did not mark its request");
  };
  const int status = RunValidation(validate, *module, out, err);
  out << (shown ? dialog.str() : "properties dialog: not asked for\n");
  return status;
}

}  // namespace vl::hostsim
