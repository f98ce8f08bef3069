// vlhost properties on the Linux build: a fixture PDF validated through the
// handler, the validity texts of every kind after the request, and the
// dialog the plug-in showed, printed control by control.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "checker/checker_state.h"
#include "fixtures/pdf/pdf_fixtures.h"
#include "fixtures/sntp/sntp_responder.h"
#include "host/settings.h"
#include "hostsim/properties_command.h"
#include "nettime/network_time.h"
#include "platform/posix/stand_ins.h"
#include "plugin/plugin_state.h"
#include "sigcontent/signature_info.h"
#include "tests/temporary_folder.h"

namespace vl::testing {
namespace {

class PropertiesCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temporary_ = std::make_unique<TemporaryFolder>("vl-properties");
    folder_ = temporary_->Path();
    fixtures::pdf::FixtureWriter writer;
    for (const char* variant : {"valid", "expired"}) {
      writer.Write(variant, (folder_ / (std::string(variant) + ".pdf")).string());
    }
  }
  static void TearDownTestSuite() { temporary_.reset(); }
  // The date comes from a loopback time server of the test's own.
  void SetUp() override {
    ResetPlugInCoreForTesting();
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    ResetNetworkTimeForTesting();
    platform::standin::Reset();
    responder_ = fixtures::SntpResponder::OnFreeAddress({});
    SetTimeServerSettings({responder_->address(), responder_->address()});
  }
  void TearDown() override {
    ResetPlugInCoreForTesting();
    ResetCheckerStateForTesting();
    ResetNetworkTimeForTesting();
    RestoreBuiltInSettings();
  }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return hostsim::RunPropertiesCommand(args, out_, err_);
  }
  static std::string Valid() { return (folder_ / "valid.pdf").string(); }
  static std::string Expired() { return (folder_ / "expired.pdf").string(); }

  static inline std::unique_ptr<TemporaryFolder> temporary_;
  static inline std::filesystem::path folder_;
  std::unique_ptr<fixtures::SntpResponder> responder_;
  std::ostringstream out_, err_;
};

TEST_F(PropertiesCommandTest, ValidatesPrintsTheTextsAndShowsTheDialog) {
  ASSERT_EQ(Run({Valid()}), 0) << out_.str() << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("validation 1: \"Signature1\""), std::string::npos) << out;
  for (int kind = 1; kind <= 9; ++kind) {
    EXPECT_NE(out.find("  validity text " + std::to_string(kind) + ": "), std::string::npos) << kind;
  }
  EXPECT_NE(out.find("  values put: digest 7, "), std::string::npos) << "the valid state's values: " << out;
  EXPECT_NE(out.find("  validity text 1: \"This is Veltrum's kVLSigValTextVLTop.\""), std::string::npos);
  EXPECT_NE(out.find("  validity text 2: (none)"), std::string::npos) << "valid: no expired-state texts";
  EXPECT_NE(out.find("properties dialog: 1\ndialog 201: \"Signature Properties\", tabs: \"Signature Properties\" "
                     "\"Timestamp Properties\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("signature tab (206): bitmap 208, shown\n  2003: \"The signature is valid.\""), std::string::npos);
  EXPECT_NE(out.find("timestamp tab (207): bitmap 208, hidden\n  2021: \"The signature includes an embedded timestamp.\""),
            std::string::npos);
  EXPECT_NE(out.find("  2022: \"Versio:n\""), std::string::npos) << "the timestamp tab's labels";
  EXPECT_EQ(out.find("problem"), std::string::npos) << out;
  EXPECT_NE(out.find("\nok: no misuse of a host value was recorded\nproperties dialog: 1\n"), std::string::npos)
      << "the validation's verdict, then the dialog";
  EXPECT_EQ(platform::standin::DebugOutput().size(), 1u);
}

TEST_F(PropertiesCommandTest, AnExpiredSignatureHasItsTexts) {
  ASSERT_EQ(Run({Expired()}), 0) << out_.str() << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("  validity text 2: \"Signature is EXPIRED:\""), std::string::npos) << out;
  EXPECT_NE(out.find("  validity text 3: \"Expired signature\""), std::string::npos);
  EXPECT_NE(out.find("  validity text 5: \"Signature is EXPIRED, signed by Veltrum Signer <signer@veltrum.invalid>.\n"),
            std::string::npos);
  EXPECT_NE(out.find("  validity text 9: \"Signer's identity is valid but signature is expired\""), std::string::npos);
  EXPECT_NE(out.find("  2003: \"The signature is expired.\""), std::string::npos);
}

TEST_F(PropertiesCommandTest, KoreanHostGetsTheKoreanDialog) {
  ASSERT_EQ(Run({Valid(), "--language", "KOR"}), 0) << err_.str();
  // The texts as the ANSI window functions read them in code page 949.
  EXPECT_NE(out_.str().find("dialog 201: \"서명 속성\", tabs: \"서명 속성\" \"타임스템프 속성\"\n  1: \"확인\"\n  2: \"취소\""),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("  2022: \"버전:\""), std::string::npos);
  EXPECT_NE(out_.str().find("  validity text 1: \"This is Veltrum's kVLSigValTextVLTop.\""), std::string::npos);
}

TEST_F(PropertiesCommandTest, RefusesWhatItCannotDo) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({Valid(), "--language", "DEU"}), 2);
  EXPECT_EQ(Run({Valid(), "--bogus"}), 2);
  EXPECT_EQ(Run({Valid(), "--screenshot", "/tmp"}), 2) << "the native build has no window system";
  EXPECT_NE(err_.str().find("--screenshot needs the Windows build"), std::string::npos);
  EXPECT_EQ(Run({Valid(), "--settings", "s.json", "--plugin", "x.api"}), 2);
  EXPECT_EQ(Run({(folder_ / "missing.pdf").string()}), 1);
  EXPECT_NE(out_.str().find("properties dialog: not asked for"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vl::testing
