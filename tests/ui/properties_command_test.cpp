// vlhost properties on the Linux build: a fixture PDF validated through the
// handler, the validity texts of every kind after the request, and the
// dialog the plug-in showed, printed control by control.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "fixtures/pdf/pdf_fixtures.h"
#include "hostsim/properties_command.h"
#include "plugin/plugin_state.h"
#include "platform/posix/stand_ins.h"

namespace vl::testing {
namespace {

class PropertiesCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() / ("vl-properties-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    fixtures::pdf::FixtureWriter writer;
    writer.Write("valid", (folder_ / "valid.pdf").string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  void SetUp() override {
    ResetPlugInCoreForTesting();
    platform::standin::Reset();
  }
  void TearDown() override { ResetPlugInCoreForTesting(); }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return hostsim::RunPropertiesCommand(args, out_, err_);
  }
  static std::string Valid() { return (folder_ / "valid.pdf").string(); }

  static inline std::filesystem::path folder_;
  std::ostringstream out_, err_;
};

TEST_F(PropertiesCommandTest, ValidatesPrintsTheTextsAndShowsTheDialog) {
  ASSERT_EQ(Run({Valid()}), 0) << out_.str() << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("field \"Signature1\": validation "), std::string::npos) << out;
  for (int kind = 1; kind <= 9; ++kind) {
    EXPECT_NE(out.find("  validity text " + std::to_string(kind) + ": "), std::string::npos) << kind;
  }
  EXPECT_NE(out.find("  validity text 1: \"This is Veltrum's kVLSigValTextVLTop.\""), std::string::npos);
  EXPECT_NE(out.find("properties dialog: 1\ndialog 201: \"Signature Properties\", tabs: \"Signature Properties\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("signature tab (206): bitmap "), std::string::npos);
  EXPECT_NE(out.find("  2022: \"Versio:n\""), std::string::npos) << "the timestamp tab's labels";
  EXPECT_EQ(out.find("problem:"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 3), "ok\n");
  EXPECT_EQ(platform::standin::DebugOutput().size(), 1u);
}

TEST_F(PropertiesCommandTest, KoreanHostGetsTheKoreanDialog) {
  ASSERT_EQ(Run({Valid(), "--language", "KOR"}), 0) << err_.str();
  // The texts as the ANSI window functions read them in code page 949.
  EXPECT_NE(out_.str().find("dialog 201: \"서명 속성\", tabs: \"서명 속성\"\n  1: \"확인\"\n  2: \"취소\""),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("  2022: \"버전:\""), std::string::npos);
}

TEST_F(PropertiesCommandTest, RefusesWhatItCannotDo) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({Valid(), "--language", "DEU"}), 2);
  EXPECT_EQ(Run({Valid(), "--bogus"}), 2);
  EXPECT_EQ(Run({Valid(), "--screenshot", "/tmp"}), 2) << "the native build has no window system";
  EXPECT_NE(err_.str().find("--screenshot needs the Windows build"), std::string::npos);
  EXPECT_EQ(Run({(folder_ / "missing.pdf").string()}), 1);
  EXPECT_NE(out_.str().find("FAILED"), std::string::npos);
}

}  // namespace
}  // namespace vl::testing
