// vlhost properties: validates a document's signatures as the host does,
// prints the validity texts after each request, then has the host ask for
// the signature's properties (the plug-in's dialog).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

int RunPropertiesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
