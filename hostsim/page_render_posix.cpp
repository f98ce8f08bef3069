#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "hostsim/page_render.h"

extern char** environ;

namespace vl::hostsim {

bool RenderPageToPng(const std::string& pdf, int page, const std::string& png, int dpi, std::string& error) {
  // pdftoppm adds ".png" to the name it is given.
  std::string base = png;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  const std::string pageText = std::to_string(page);
  const std::string dpiText = std::to_string(dpi);
  std::vector<std::string> args = {"pdftoppm", "-png", "-r", dpiText, "-f", pageText, "-l", pageText,
                                   "-singlefile", "--", pdf, base};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  if (const int rc = posix_spawnp(&child, "pdftoppm", nullptr, nullptr, argv.data(), environ); rc != 0) {
    error = std::string("cannot run pdftoppm: ") + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("cannot wait for pdftoppm: ") + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "pdftoppm failed on " + pdf;
    return false;
  }
  if (base + ".png" != png) {
    std::error_code failed;
    std::filesystem::rename(base + ".png", png, failed);
    if (failed) {
      error = "cannot name the page " + png + ": " + failed.message();
      return false;
    }
  }
  return true;
}

}  // namespace vl::hostsim
