#include "hostsim/scratch_folder.h"

#include <random>

namespace vl::hostsim {

ScratchFolder::ScratchFolder(const std::string& prefix, std::string& error) {
  std::error_code failed;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(failed);
  if (failed) {
    error = "no temporary folder: " + failed.message();
    return;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path candidate =
        temporary / (prefix + "-" + std::to_string(random()) + "-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate, failed)) {
      path_ = candidate;
      return;
    }
    if (failed) break;  // create_directory answers false without an error for a name already taken
  }
  error = "cannot make a folder in " + temporary.string() + (failed ? ": " + failed.message() : "");
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  std::error_code failed;
  if (std::filesystem::is_directory(to, failed)) {
    error = "it is a directory";
    return false;
  }
  std::filesystem::rename(from, to, failed);
  if (!failed) return true;
  // Another file system: copy, then the original goes with its folder.
  failed.clear();
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, failed);
  if (!failed) return true;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(to, ignored)) std::filesystem::remove(to, ignored);  // half copied
  error = failed.message();
  return false;
}

}  // namespace vl::hostsim
