// vlhost read-contents FILE.der [--json]: runs the content reader over the
// bytes of a file (a DER CMS signature, possibly followed by the zero padding
// of a PDF's "Contents") and prints the three records it fills, field by
// field, with texts turned from the ANSI code page into UTF-8 and each digest
// in hex at the length of its algorithm, which the command reads from the
// signature's own digest algorithm identifiers. When the reader recognised
// nothing (every record left cleared) it says so and exits 1; the JSON
// report's "recognised" tells the same.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// The command's synopsis, what it does and every option, without
// "usage: " (which PrintUsage adds).
extern const char kReadContentsUsage[];

int RunReadContentsCommand(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

}  // namespace vl::hostsim
