// vlhost properties: validates a document's signatures as the host does,
// prints the validity texts after each request, then has the host ask for
// the signature's properties (the plug-in's dialog).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kPropertiesUsage[];

int RunPropertiesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
