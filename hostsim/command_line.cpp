#include "hostsim/command_line.h"

#include <algorithm>
#include <filesystem>

namespace vl::hostsim {

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--help") != args.end();
}

void PrintUsage(std::ostream& out, const char* usage) { out << "usage: " << usage; }

std::string DirectoryInsteadOfFile(const std::string& path) {
  std::error_code failed;
  if (path.empty() || !std::filesystem::is_directory(path, failed)) return {};
  return path + " is a directory";
}

}  // namespace vl::hostsim
