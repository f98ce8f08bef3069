// vlhost validate in the Windows build under Wine: the command's own code,
// run in this process as vlhost.exe runs it, with the real plug-in file
// (the test configuration's VLHandler-test.api) and with the plug-in linked
// in and a settings file. Each test runs in a process of its own (ctest
// passes --gtest_filter): a loaded DLL keeps its state until the process
// ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hostsim/json_reader.h"
#include "hostsim/signature_requests.h"
#include "hostsim/validate_command.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

using hostsim::JsonValue;

struct CommandRun {
  int code = -1;
  std::string out, err;
  JsonValue json;
};

CommandRun Command(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun run;
  run.code = hostsim::RunValidateCommand(args, out, err);
  run.out = out.str();
  run.err = err.str();
  if (!run.out.empty() && run.out[0] == '{') {
    hostsim::JsonParseError error;
    auto json = hostsim::ParseJson(run.out, &error);
    EXPECT_TRUE(json) << error.message << "\n" << run.out;
    if (json) run.json = std::move(*json);
  }
  return run;
}

std::string Fixture(const std::string& variant) { return gFixtureFolder + "/" + variant + ".pdf"; }

// A folder of this test's own under the fixture folder, which Wine reaches.
std::string OwnFolder(const std::string& name) {
  const std::string folder = gFixtureFolder + "/" + name;
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(ValidateDllTest, ReportsTheAnswersOfThePlugInFile) {
  const std::string out = OwnFolder("dll-run") + "/valid-switched.pdf";
  std::filesystem::remove(out);
  const CommandRun run = Command({Fixture("valid"), "--plugin", gPlugInPath, "--json", "--out", out});
  EXPECT_EQ(run.code, 0) << run.err << run.out;
  const JsonValue& report = run.json;
  EXPECT_EQ(report["plugin"].AsString(), gPlugInPath);
  EXPECT_TRUE(report["settings"].IsNull());
  ASSERT_EQ(report["validations"].Items().size(), 1u) << run.out;
  const JsonValue& validation = report["validations"][0];
  EXPECT_EQ(validation["field"].AsString(), "Signature1");
  EXPECT_EQ(validation["verdict"].AsString(), "VALID");
  EXPECT_EQ(validation["layer"].AsString(), "n5");
  EXPECT_TRUE(validation["noDate"].IsNull());
  EXPECT_EQ(validation["bytesAfterSignedRanges"].AsInteger(), 0);
  EXPECT_EQ(validation["result"].AsInteger(), 1);
  std::vector<std::pair<std::string, std::int64_t>> puts;
  for (const JsonValue& put : validation["puts"].Items()) puts.emplace_back(put["key"].AsString(), put["value"].AsInteger());
  EXPECT_EQ(puts, (std::vector<std::pair<std::string, std::int64_t>>{
                      {"digest", 7}, {"trustFlags", 0xffff}, {"id", 4}, {"expired", 6}}));
  EXPECT_EQ(validation["layers"]["Signature1"].AsString(), "n5");
  EXPECT_TRUE(validation["state"].IsNull()) << "the state of a DLL's checker is not this program's to read";
  EXPECT_EQ(validation["appearance"]["layer1"].AsString(), "Veltrum Signature Valid");
  EXPECT_TRUE(report["problems"].Items().empty());
  EXPECT_TRUE(report["ok"].AsBool());

  EXPECT_EQ(report["written"].AsString(), out);
  QPDF written;
  written.processFile(out.c_str());
  const auto fields = hostsim::FindSignatureFields(written);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(hostsim::LayerShown(fields[0].field), "n5");
}

TEST(ValidateDllTest, RefusesWhatThisBuildCannotDo) {
  const std::string png = OwnFolder("dll-refusals") + "/valid.png";
  CommandRun run = Command({Fixture("valid"), "--plugin", gPlugInPath, "--png", png});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err.rfind("vlhost validate: --png needs poppler's pdftoppm, which this Windows build cannot start", 0),
            0u)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));

  run = Command({Fixture("valid"), "--plugin", gPlugInPath, "--settings", "settings.json"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("--settings cannot be used with --plugin"), std::string::npos) << run.err;
}

// The plug-in linked into the program, with a settings file whose
// certificate path is relative to the file's folder, in Windows' form.
TEST(ValidateDllTest, ReadsASettingsFileForTheLinkedPlugIn) {
  const char* server = std::getenv("VL_SNTP_GOOD");
  ASSERT_NE(server, nullptr) << "run under with-sntp-responder";
  const std::string folder = OwnFolder("linked-settings");
  std::filesystem::create_directories(folder + "/keys");
  // Removed first: mingw's copy_file does not overwrite.
  std::filesystem::remove(folder + "/keys/ca.pem");
  std::filesystem::copy_file(VL_TEST_CA_WINDOWS_PATH, folder + "/keys/ca.pem");
  std::ofstream(folder + "/settings.json") << "{\"time_servers\": [\"" << server << "\", \"" << server
                                           << "\"], \"issuing_certificate\": \"keys\\\\ca.pem\"}";
  const CommandRun run = Command({Fixture("expired"), "--settings", folder + "/settings.json", "--json"});
  EXPECT_EQ(run.code, 0) << run.err << run.out;
  const JsonValue& validation = run.json["validations"][0];
  EXPECT_EQ(validation["values"]["expired"].AsInteger(), 7) << run.out;
  EXPECT_EQ(validation["layers"]["Signature1"].AsString(), "n7");
  EXPECT_EQ(validation["state"]["expiryEnd"].AsString(), "20240714");
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugInAndFixtures);
}
