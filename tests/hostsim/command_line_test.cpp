// vlhost's command line as a new user meets it, through the same entry as
// the program: the help of vlhost and of each command, the command's own
// name on every error, and a directory given where a file is wanted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/appearance_command.h"
#include "hostsim/load_command.h"
#include "hostsim/properties_command.h"
#include "hostsim/read_contents_command.h"
#include "hostsim/time_command.h"
#include "hostsim/validate_command.h"
#include "hostsim/vlhost_commands.h"
#include "plugin/plugin_state.h"
#include "tests/hostsim/test_documents.h"

namespace vl::testing {
namespace {

struct VlhostRun {
  int code;
  std::string out, err;
};

VlhostRun Vlhost(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = hostsim::RunVlhost(args, out, err);
  return {code, out.str(), err.str()};
}

// Every command, with its usage text and every option its parser takes.
struct CommandCase {
  const char* name;
  const char* usage;
  std::vector<const char*> options;
};

const CommandCase kCommands[] = {
    {"validate", hostsim::kValidateUsage,
     {"--settings", "--format", "--method", "--plugin", "--json", "--out", "--png", "--timings"}},
    {"properties", hostsim::kPropertiesUsage, {"--settings", "--language", "--screenshot", "--plugin"}},
    {"appearance", hostsim::kAppearanceUsage, {"--page", "--out", "--png", "--plugin"}},
    {"load", hostsim::kLoadUsage,
     {"--language", "--refuse-handler", "--plugin", "--json", "--properties", "--appearances"}},
    {"read-contents", hostsim::kReadContentsUsage, {"--json"}},
    {"time", hostsim::kTimeUsage, {"--server", "--json"}},
};

TEST(CommandLineTest, EachCommandPrintsItsUsageOnHelp) {
  for (const CommandCase& command : kCommands) {
    SCOPED_TRACE(command.name);
    // Also after other arguments, which are then not looked at.
    for (const std::vector<std::string>& args : {std::vector<std::string>{command.name, "--help"},
                                                 std::vector<std::string>{command.name, "--bogus", "--help"}}) {
      const VlhostRun run = Vlhost(args);
      EXPECT_EQ(run.code, 0);
      EXPECT_EQ(run.out, std::string("usage: ") + command.usage);
      EXPECT_EQ(run.err, "");
    }
    const std::string synopsis = std::string("vlhost ") + command.name + " ";
    EXPECT_EQ(std::string(command.usage).rfind(synopsis, 0), 0u) << "the usage starts with the synopsis";
  }
}

TEST(CommandLineTest, VlhostHelpListsEveryCommandWithEveryOption) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"help"}}) {
    const VlhostRun run = Vlhost(args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    for (const CommandCase& command : kCommands) {
      SCOPED_TRACE(command.name);
      const std::size_t at = run.out.find(std::string("\n") + command.usage);
      ASSERT_NE(at, std::string::npos) << run.out;
      // The synopsis runs to the first line that says what the command does.
      const std::string usage = command.usage;
      std::size_t synopsisEnd = usage.find("\n  ");
      while (synopsisEnd != std::string::npos && usage[synopsisEnd + 3] == ' ') {
        synopsisEnd = usage.find("\n  ", synopsisEnd + 1);
      }
      for (const char* option : command.options) {
        // In the synopsis, and on a line of its own that says what it does.
        EXPECT_NE(usage.substr(0, synopsisEnd).find(option), std::string::npos) << option;
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
      }
    }
  }
  const VlhostRun none = Vlhost({});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, Vlhost({"--help"}).out) << "no command: the same text, as an error";
  const VlhostRun unknown = Vlhost({"verify"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "vlhost: unknown command 'verify'; vlhost --help lists the commands\n");
}

TEST(CommandLineTest, EveryErrorCarriesTheCommandsName) {
  TemporaryFolder folder;
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;  // after "vlhost COMMAND: "
  } cases[] = {
      {{"validate"}, 2, "which document?"},
      {{"properties", "a.pdf", "--bogus"}, 2, "unexpected argument '--bogus'"},
      {{"properties", folder.File("none.pdf")}, 1, "cannot read " + folder.File("none.pdf") + " as a PDF: "},
      {{"appearance", "a.pdf"}, 2, "which document and field?"},
      {{"appearance", "a.pdf", "Signature1", "extra"}, 2, "unexpected argument 'extra'"},
      {{"load", "--bogus"}, 2, "unexpected argument '--bogus'"},
      {{"read-contents"}, 2, "which file?"},
      {{"read-contents", folder.File("none.der")}, 1, "cannot read " + folder.File("none.der")},
      {{"time", "--server"}, 2, "--server wants A or A,B"},
  };
  for (const auto& c : cases) {
    const std::string prefix = "vlhost " + c.args[0] + ": ";
    SCOPED_TRACE(prefix + c.message);
    const VlhostRun run = Vlhost(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.rfind(prefix + c.message, 0), 0u) << run.err;
    if (c.code == 2) EXPECT_NE(run.err.find("\nusage: vlhost " + c.args[0] + " "), std::string::npos) << run.err;
  }
}

TEST(CommandLineTest, ADirectoryWhereAFileIsWantedIsCalledADirectory) {
  TemporaryFolder folder;
  const std::string directory = folder.File("");
  const std::string settings = folder.File("settings.json");
  {
    std::string escaped;  // Windows' paths hold backslashes
    for (char c : directory) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::ofstream file(settings);
    file << "{\"issuing_certificate\": \"" << escaped << "\"}";
  }
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;  // in the error output
  } cases[] = {
      {{"validate", directory}, 1, "vlhost validate: cannot read " + directory + " as a PDF: it is a directory"},
      {{"properties", directory}, 1, "vlhost properties: cannot read " + directory + " as a PDF: it is a directory"},
      {{"appearance", directory, "Signature1"}, 1,
       "vlhost appearance: cannot read " + directory + " as a PDF: it is a directory"},
      {{"read-contents", directory}, 1, "vlhost read-contents: " + directory + " is a directory"},
      {{"validate", "a.pdf", "--settings", directory}, 2, "cannot read " + directory + ": it is a directory"},
      {{"validate", "a.pdf", "--settings", settings}, 2,
       "\"issuing_certificate\": cannot read " + directory + ": it is a directory"},
      {{"validate", "a.pdf", "--out", directory}, 2, "vlhost validate: --out: " + directory + " is a directory"},
#ifndef _WIN32  // which renders no page
      {{"validate", "a.pdf", "--png", directory}, 2, "vlhost validate: --png: " + directory + " is a directory"},
#endif
      {{"appearance", "a.pdf", "Signature1", "--png", directory}, 2,
       "vlhost appearance: --png: " + directory + " is a directory"},
      {{"appearance", "a.pdf", "Signature1", "--out", directory}, 2,
       "vlhost appearance: --out: " + directory + " is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const VlhostRun run = Vlhost(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

#ifndef _WIN32  // which renders no page
// A render that fails leaves nothing behind: not the image, nor the document
// written next to it for the render, nor anything in the temporary folder.
TEST(CommandLineTest, AnAppearanceWhoseRenderFailsLeavesNothingBehind) {
  ResetPlugInCoreForTesting();
  TemporaryFolder folder;
  const std::string pdf = folder.File("field.pdf");
  WritePdf(pdf, [](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle widget = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [10 20 110 60] >>"));
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({widget}));
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({widget}));
  });
  const std::string output = folder.File("output");
  const std::string temporary = folder.File("tmp");
  const std::string noTools = folder.File("no-tools");
  for (const std::string& made : {output, temporary, noTools}) std::filesystem::create_directories(made);
  const std::string png = output + "/appearance.png";

  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const char* savedTemporary = std::getenv("TMPDIR");
  const std::string savedTemporaryText = savedTemporary != nullptr ? savedTemporary : "";
  setenv("PATH", noTools.c_str(), 1);
  setenv("TMPDIR", temporary.c_str(), 1);
  const VlhostRun run = Vlhost({"appearance", pdf, "Signature1", "--png", png});
  setenv("PATH", savedPath.c_str(), 1);
  if (savedTemporary != nullptr) {
    setenv("TMPDIR", savedTemporaryText.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ResetPlugInCoreForTesting();

  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(run.err.rfind("vlhost appearance: cannot render page 1 to " + png + ": cannot run pdftoppm", 0), 0u)
      << run.err;
  EXPECT_EQ(run.out.find("written: "), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(output)) << "left next to the image";
  EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "left in the temporary folder";
}
#endif

}  // namespace
}  // namespace vl::testing
