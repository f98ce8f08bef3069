// vlhost: the host simulator's command line.
#include <iostream>
#include <string>
#include <vector>

#include "hostsim/appearance_command.h"
#include "hostsim/load_command.h"
#include "hostsim/properties_command.h"
#include "hostsim/read_contents_command.h"
#include "hostsim/time_command.h"
#include "hostsim/validate_command.h"

namespace {

const char kUsage[] =
    "usage: vlhost COMMAND [options]\n"
    "commands:\n"
    "  load    load the plug-in as the host does, initialise and unload it\n"
    "  time    ask the time servers for the date as the plug-in does\n"
    "  read-contents FILE.der\n"
    "          read a signature's CMS contents as the plug-in does and print what it keeps\n"
    "  appearance FILE.pdf FIELD [--page N] [--out OUT.pdf] [--png OUT.png]\n"
    "          have the handler build a signature field's appearance XObject and render it\n"
    "  validate FILE.pdf [--settings FILE] [--json] [--out OUT.pdf] [--png OUT.png] ...\n"
    "          validate the document's signatures as the host does and show the handler's answers\n"
    "  properties FILE.pdf [--language KOR|ENU] [--screenshot DIR]\n"
    "          validate the document's signatures, print the validity texts, then show\n"
    "          the signature's properties dialog\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "load") return vl::hostsim::RunLoadCommand(args, std::cout, std::cerr);
    if (command == "time") return vl::hostsim::RunTimeCommand(args, std::cout, std::cerr);
    if (command == "appearance") return vl::hostsim::RunAppearanceCommand(args, std::cout, std::cerr);
    if (command == "validate") return vl::hostsim::RunValidateCommand(args, std::cout, std::cerr);
    if (command == "properties") return vl::hostsim::RunPropertiesCommand(args, std::cout, std::cerr);
    if (command == "read-contents") return vl::hostsim::RunReadContentsCommand(args, std::cout, std::cerr);
    if (command == "--help" || command == "help") {
      std::cout << kUsage;
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "vlhost " << command << ": " << e.what() << "\n";
    return 1;
  }
  std::cerr << "vlhost: unknown command '" << command << "'\n" << kUsage;
  return 2;
}
