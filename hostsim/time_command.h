// vlhost time: runs one network time query as the plug-in does and reports
// the local date and time with the server that answered, or the failure and
// its error code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kTimeUsage[];

int RunTimeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
