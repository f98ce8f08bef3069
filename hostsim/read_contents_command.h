// vlhost read-contents FILE.der [--json]: runs the content reader over the
// bytes of a file (a DER CMS signature, possibly followed by the zero padding
// of a PDF's "Contents") and prints the three records it fills, field by
// field, with texts turned from the ANSI code page into UTF-8 and each digest
// in hex at the length of its algorithm, which the command reads from the
// signature's own digest algorithm identifiers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

int RunReadContentsCommand(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

}  // namespace vl::hostsim
