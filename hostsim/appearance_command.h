// vlhost appearance: has the handler build a signature field's appearance
// XObject, makes it the widget's normal appearance and writes and renders
// the document, so that a person sees the custom text layer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kAppearanceUsage[];

int RunAppearanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vl::hostsim
