// vlhost validate: opens a PDF, loads the plug-in as the host does and has
// the signature framework validate every signature field that names the
// handler, one request after another in one process, as the host does while
// the document is open; then reports what the handler answered and which
// layer each widget shows, and unloads the plug-in.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"

namespace vl::hostsim {

struct ValidateOptions {
  std::string command = "validate";  // the command that runs it, for its error messages
  std::string document;
  std::string settingsPath;  // empty: the built-in settings
  std::int32_t format = 4;
  std::int32_t digestMethod = 3;
  std::string plugInPath;    // empty: the plug-in linked into vlhost
  bool json = false;
  std::string outPath;
  std::string pngPath;
  bool timings = false;      // the steps' seconds to the error output
  std::string language = "ENU";  // the host's language
  // Runs after the last request, while the plug-in is still loaded.
  std::function<void(HostSimulator&)> afterValidation;
};

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kValidateUsage[];

// Exit codes: 0 a clean run; 1 the simulator recorded problems, or the
// document or the plug-in could not be used; 2 a usage error (including
// a settings file that cannot be used).
int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The run itself, with the plug-in module given; the settings, when the
// options name a file, have been applied already.
int RunValidation(const ValidateOptions& options, PlugInModule& module, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
