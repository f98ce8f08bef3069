// A folder of vlhost's own under the system's temporary folder, for files a
// command makes on its way to what the user asked for (a copy of the
// document to render, pdftoppm's image). It goes, with what it holds, when
// the object does, so that a command that fails leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>

namespace vl::hostsim {

class ScratchFolder {
 public:
  // Makes the folder; Path() is empty, with the reason in `error`, when it
  // cannot be made.
  ScratchFolder(const std::string& prefix, std::string& error);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Moves `from` to `to`, replacing a file there, also across file systems.
// False, with the reason in `error`, when it cannot.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

}  // namespace vl::hostsim
