// vlhost load: loads the plug-in the way the host does, initialises it,
// unloads it and reports what happened.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kLoadUsage[];

int RunLoadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
