#include "platform/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace vl::platform {

namespace {

std::string FormName(const std::string& directory, const char* prefix, std::uint32_t number) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "%X.tmp", static_cast<unsigned>(number & 0xffff));
  std::string name = directory;
  if (!name.empty() && name.back() != '/') name += '/';
  name += std::string(prefix != nullptr ? prefix : "").substr(0, 3);
  return name + tail;
}

}  // namespace

std::string TempDirectory() {
  const char* directory = std::getenv("TMPDIR");
  std::string path = directory != nullptr && *directory != '\0' ? directory : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string TempFileName(const std::string& directory, const char* prefix, std::uint32_t unique) {
  if (unique != 0) return FormName(directory, prefix, unique);
  // As Windows does: the first free number after one from the clock, and
  // the file created empty.
  const std::uint32_t start = static_cast<std::uint32_t>(TickCount64()) & 0xffff;
  for (std::uint32_t i = 0; i < 0x10000; ++i) {
    const std::uint32_t number = ((start + i) & 0xffff) == 0 ? 1 : (start + i) & 0xffff;
    const std::string name = FormName(directory, prefix, number);
    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

bool WriteNewFile(const std::string& path, const void* bytes, std::size_t length) {
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  (void)!write(fd, bytes, length);
  fsync(fd);
  close(fd);
  return true;
}

bool DeleteFileAt(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace vl::platform
