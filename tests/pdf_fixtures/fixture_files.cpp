#include "tests/pdf_fixtures/fixture_files.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

extern char** environ;

namespace vl::fixtures::pdf::test {

namespace {

// Every variant, written once into a folder that goes when the process ends.
struct WrittenSet {
  WrittenSet() {
    for (const Variant& variant : Variants()) {
      files[variant.name] = Writer().Write(variant, folder.File(variant.name + ".pdf"));
    }
  }
  TemporaryFolder folder{"pdf_fixtures"};
  std::map<std::string, WrittenFixture> files;
};

void Walk(QPDFObjectHandle fields, std::set<QPDFObjGen>& seen,
          std::vector<QPDFObjectHandle>& found) {
  if (!fields.isArray()) return;
  for (QPDFObjectHandle field : fields.aitems()) {
    if (field.isIndirect() && !seen.insert(field.getObjGen()).second) continue;
    QPDFObjectHandle type = field.getKey("/FT");
    if (!type.isName()) {
      Walk(field.getKey("/Kids"), seen, found);
    } else if (type.getName() == "/Sig") {
      found.push_back(field);
    }
  }
}

}  // namespace

const FixtureWriter& Writer() {
  static const FixtureWriter writer;
  return writer;
}

const WrittenFixture& Fixture(const std::string& name) {
  static const WrittenSet set;
  return set.files.at(name);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Tool(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << variable << " is not set: run the test through ctest";
    return "/nonexistent/" + std::string(variable);
  }
  return value;
}

CommandResult RunProgram(const std::vector<std::string>& arguments) {
  CommandResult result;
  int pipeFds[2];
  if (arguments.empty() || pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeFds[0]);
  if (spawned != 0) {
    result.output = "cannot run " + arguments[0];
    return result;
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

const ExpiryRecordKey& TestExpiryKey() {
  static const ExpiryRecordKey key =
      ExpiryRecordKey::ReadFile(DefaultFixtureSettings().expiryKeyFile);
  return key;
}

std::vector<QPDFObjectHandle> SignatureFields(QPDF& pdf) {
  std::set<QPDFObjGen> seen;
  std::vector<QPDFObjectHandle> found;
  Walk(pdf.getRoot().getKey("/AcroForm").getKey("/Fields"), seen, found);
  return found;
}

std::string SignedBytes(const std::string& file, const std::vector<std::int64_t>& byteRange) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < byteRange.size(); i += 2) {
    bytes += file.substr(static_cast<std::size_t>(byteRange[i]),
                         static_cast<std::size_t>(byteRange[i + 1]));
  }
  return bytes;
}

}  // namespace vl::fixtures::pdf::test
