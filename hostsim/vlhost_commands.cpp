#include "hostsim/vlhost_commands.h"

#include <exception>

#include "hostsim/appearance_command.h"
#include "hostsim/command_line.h"
#include "hostsim/load_command.h"
#include "hostsim/properties_command.h"
#include "hostsim/read_contents_command.h"
#include "hostsim/time_command.h"
#include "hostsim/validate_command.h"

namespace vl::hostsim {

namespace {

struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

// In the order a new user needs them.
const Command kCommands[] = {
    {"validate", kValidateUsage, &RunValidateCommand},
    {"properties", kPropertiesUsage, &RunPropertiesCommand},
    {"appearance", kAppearanceUsage, &RunAppearanceCommand},
    {"load", kLoadUsage, &RunLoadCommand},
    {"read-contents", kReadContentsUsage, &RunReadContentsCommand},
    {"time", kTimeUsage, &RunTimeCommand},
};

void PrintOverview(std::ostream& out) {
  out << "usage: vlhost COMMAND [options]\n"
         "       vlhost COMMAND --help   prints that command's usage\n"
         "The host simulator: it loads the signature plug-in as the host does and reports every misuse\n"
         "of a host value. The commands, with every option:\n";
  for (const Command& command : kCommands) out << "\n" << command.usage;
}

}  // namespace

int RunVlhost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintOverview(err);
    return 2;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "help") {
    PrintOverview(out);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    try {
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    } catch (const std::exception& e) {
      err << "vlhost " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  err << "vlhost: unknown command '" << name << "'; vlhost --help lists the commands\n";
  return 2;
}

}  // namespace vl::hostsim
