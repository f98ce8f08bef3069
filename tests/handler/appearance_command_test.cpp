// vlhost appearance and vlhost load --properties over the linked plug-in.
// The render of the custom appearance stays under build/artifacts/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "hostsim/appearance_command.h"
#include "hostsim/load_command.h"
#include "plugin/plugin_state.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() { ResetPlugInCoreForTesting(); }
  ~CommandTest() override { ResetPlugInCoreForTesting(); }

  int Run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
          const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return command(args, out_, err_);
  }

  std::ostringstream out_, err_;
  TemporaryFolder folder_;
};

TEST_F(CommandTest, AppearanceCommandRendersTheHandlersAppearance) {
  const std::string pdf = folder_.File("field.pdf");
  WriteSignatureFieldPdf(pdf);
  const char* dir = std::getenv("VL_ARTIFACTS_DIR");
  std::filesystem::path artifacts = dir != nullptr ? dir : folder_.File("artifacts");
  std::filesystem::create_directories(artifacts);
  const std::string png = (artifacts / "custom-appearance.png").string();
  const std::string out = folder_.File("with-appearance.pdf");

  ASSERT_EQ(Run(&hostsim::RunAppearanceCommand, {pdf, "Signature1", "--out", out, "--png", png}), 0)
      << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("CreateAppearanceXObject: 1\n"), std::string::npos);
  EXPECT_NE(out_.str().find("Type /XObject, Subtype /Form, FormType 1, Matrix [ 1 0 0 1 0 0 ], BBox [ 0 0 100 40 ]"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("text layer: \"Veltrum custom appearance text.\" in 0, 40, 100, 0"), std::string::npos);
  EXPECT_TRUE(std::filesystem::file_size(png) > 0);

  // The written document: the widget's normal appearance is the new form.
  QPDF written;
  written.processFile(out.c_str());
  QPDFObjectHandle widget = written.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
  QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
  ASSERT_TRUE(normal.isStream());
  EXPECT_TRUE(normal.getDict().getKey("/Subtype").isNameAndEquals("/Form"));
  QPDFObjectHandle text = normal.getDict().getKey("/Resources").getKey("/XObject").getKey("/L1");
  ASSERT_TRUE(text.isStream());
  const auto data = text.getStreamData();
  const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  EXPECT_NE(content.find("(Veltrum custom appearance text.) Tj"), std::string::npos) << content;
}

TEST_F(CommandTest, AppearanceCommandRefusesWhatItCannotDo) {
  const std::string pdf = folder_.File("field.pdf");
  WriteSignatureFieldPdf(pdf);
  EXPECT_EQ(Run(&hostsim::RunAppearanceCommand, {pdf, "Nothing"}), 1);
  EXPECT_NE(err_.str().find("no signature field \"Nothing\"; the document has \"Signature1\""), std::string::npos);
  EXPECT_EQ(Run(&hostsim::RunAppearanceCommand, {pdf, "Signature1", "--page", "2"}), 1);
  EXPECT_NE(err_.str().find("has 1 page(s), not 2"), std::string::npos);
  EXPECT_EQ(Run(&hostsim::RunAppearanceCommand, {pdf, "Signature1", "--page", "0"}), 2);
  EXPECT_EQ(Run(&hostsim::RunAppearanceCommand, {folder_.File("missing.pdf"), "Signature1"}), 1);
}

TEST_F(CommandTest, LoadPropertiesShowsBothBranchesOfException) {
  ASSERT_EQ(Run(&hostsim::RunLoadCommand, {"--properties", "--appearances", "Office stamp,Blue ink"}), 0)
      << out_.str() << err_.str();
  const std::string text = out_.str();
  const std::size_t without = text.find("properties, after unload (no login state):");
  ASSERT_NE(without, std::string::npos);
  const std::string with = text.substr(0, without);
  const std::string after = text.substr(without);
  for (const char* line : {"  bool signPKCS1 (default 0): 1\n", "  int appearances (default -1): 2\n",
                           "  text appearances (index 1): \"Blue ink\"\n", "  text exception (index -1): (no text)\n",
                           "  text exception (index -1): \"A parameter had an incorrect value. \"\n",
                           "  atom PubSecHandlerName: \"TVRL:Veltrum\"\n"}) {
    EXPECT_NE(with.find(line), std::string::npos) << line;
  }
  for (const char* line : {"  bool signPKCS1 (default 0): 0\n", "  int appearances (default -1): -1\n",
                           "  int version (default -1): 1\n", "  text uiName (index 0): \"TVRL:Veltrum\"\n"}) {
    EXPECT_NE(after.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(after.find("A parameter had an incorrect value."), std::string::npos);
  EXPECT_NE(text.find("\nok\n"), std::string::npos);
}

}  // namespace
}  // namespace vl::testing
