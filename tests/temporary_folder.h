// A folder of the test's own under the temporary directory (TMPDIR natively,
// TEMP on Windows), removed with everything in it when the object goes, so
// also when the test fails. Each folder has a fresh name: mkdtemp natively,
// an exclusive CreateDirectory of a random name on Windows.
#pragma once

#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace vl::testing {

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& stem = "vl-test") : path_(MakeFolder(stem)) {}
  ~TemporaryFolder() { Remove(path_); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }
  // The path of `name` in the folder; nothing is made.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static std::filesystem::path MakeFolder(const std::string& stem) {
    LeftoversAtExit();  // made first, so it outlives the objects that hold folders
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#if defined(_WIN32)
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path path = base / (stem + "-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(path, error)) return path;  // false: it was there
    }
#else
    std::string pattern = (base / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) return pattern;
#endif
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
  }

  // Windows cannot delete a file that is still open (say, a document that
  // an object destroyed after this one holds): what stays is removed again
  // when the process ends.
  static void Remove(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (!error && !std::filesystem::exists(path, error)) return;
    Leftovers& leftovers = LeftoversAtExit();
    const std::lock_guard<std::mutex> lock(leftovers.mutex);
    leftovers.paths.push_back(path);
  }

  struct Leftovers {
    ~Leftovers() {
      for (const std::filesystem::path& path : paths) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    }
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
  };
  static Leftovers& LeftoversAtExit() {
    static Leftovers leftovers;
    return leftovers;
  }

  std::filesystem::path path_;
};

}  // namespace vl::testing
