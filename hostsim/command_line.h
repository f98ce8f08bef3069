// What vlhost's commands share on their command lines: the "--help" option
// and the test of a path given where a file is wanted.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// True when "--help" is among the arguments: the command then prints its
// usage to standard output and exits 0, whatever else was given.
bool AsksForHelp(const std::vector<std::string>& args);

// Prints "usage: " and the command's usage text.
void PrintUsage(std::ostream& out, const char* usage);

// "PATH is a directory" when `path` names one, else empty: a command that
// wants a file says so before it tries to read or write there.
std::string DirectoryInsteadOfFile(const std::string& path);

}  // namespace vl::hostsim
