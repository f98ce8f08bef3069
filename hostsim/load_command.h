// vlhost load: loads the plug-in the way the host does, initialises it,
// unloads it and reports what happened.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

int RunLoadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
