#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "hostsim/page_render.h"
#include "hostsim/scratch_folder.h"

extern char** environ;

namespace vl::hostsim {

bool RenderPage(const std::string& pdf, int page, const std::string& image, int dpi, PageImage format,
                std::string& error) {
  const std::string failure = "cannot render page " + std::to_string(page) + " to " + image + ": ";
  // pdftoppm writes into a folder of our own, under a name it makes by adding
  // ".png" or ".ppm"; the image is moved to `image` once it is whole.
  std::string problem;
  ScratchFolder scratch("vlhost-render", problem);
  if (scratch.Path().empty()) {
    error = failure + problem;
    return false;
  }
  const std::string base = (scratch.Path() / "page").string();
  const std::string written = base + (format == PageImage::kPng ? ".png" : ".ppm");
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
    error = failure + "cannot run pdftoppm: " + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = failure + "cannot wait for pdftoppm: " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ignored;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::is_regular_file(written, ignored)) {
    error = failure + "pdftoppm failed";
    return false;
  }
  if (!MoveFile(written, image, problem)) {
    error = failure + problem;
    return false;
  }
  return true;
}

}  // namespace vl::hostsim
