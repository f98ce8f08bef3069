// vlhost's command line: the first argument names the command, whose own
// options follow. "vlhost --help" lists every command with every option;
// "vlhost COMMAND --help" prints that command's usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// Runs the command that `args` (argv without the program name) names, and
// answers its exit code: 2 for no command or an unknown one.
int RunVlhost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
