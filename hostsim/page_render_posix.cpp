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

bool RenderPage(const std::string& pdf, int page, const std::string& image, int dpi, PageImage format,
                std::string& error) {
  // pdftoppm adds ".png" or ".ppm" to the name it is given.
  const std::string suffix = format == PageImage::kPng ? ".png" : ".ppm";
  std::string base = image;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, suffix) == 0) base.resize(base.size() - 4);
  const std::string pageText = std::to_string(page);
  const std::string dpiText = std::to_string(dpi);
  std::vector<std::string> args = {"pdftoppm"};
  if (format == PageImage::kPng) args.push_back("-png");
  for (const std::string& arg : {std::string("-r"), dpiText, std::string("-f"), pageText, std::string("-l"), pageText,
                                 std::string("-singlefile"), std::string("--"), pdf, base}) {
    args.push_back(arg);
  }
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
  if (base + suffix != image) {
    std::error_code failed;
    std::filesystem::rename(base + suffix, image, failed);
    if (failed) {
      error = "cannot name the page " + image + ": " + failed.message();
      return false;
    }
  }
  return true;
}

}  // namespace vl::hostsim
