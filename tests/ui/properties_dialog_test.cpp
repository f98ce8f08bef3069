// The properties dialog through the registered handler on the Linux build:
// the stand-in dialog manager runs the frame's procedure, and the stand-in
// user reads what it shows, switches tabs and presses the buttons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_binding.h"
#include "host/language.h"
#include "platform/posix/stand_ins.h"
#include "resources/resource_ids.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/temporary_folder.h"
#include "tests/ui/signature_records.h"
#include "ui/posix/shown_dialog.h"
#include "ui/properties_dialog.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// TMPDIR, where the plug-in writes the certificate file, names `directory`
// until this goes; then it is as it was.
class TemporaryDirectoryVariable {
 public:
  explicit TemporaryDirectoryVariable(const std::string& directory) {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    setenv("TMPDIR", directory.c_str(), 1);
  }
  ~TemporaryDirectoryVariable() {
    if (previous_) {
      setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> previous_;
};

class PropertiesDialogTest : public PlugInTest {
 protected:
  void SetUp() override {
    platform::standin::Reset();
    LastShownPropertiesDialog().reset();
    LoadFully();
    FillValidatedRecords();
  }
  void TearDown() override {
    platform::standin::Reset();
    ClearSignatureInfo();
    ResetCheckerStateForTesting();
  }

  std::int32_t Show(host::SigPropDialogRequest* request) {
    return host_.Invoke<hf::ShowSigPropDialogFn>(host_.Handler()->showSigPropDialog, nullptr, request);
  }
};

TEST_F(PropertiesDialogTest, OpensDialog201OverTheHostWindowAndMarksTheRequest) {
  std::size_t debugLinesWhileOpen = 0;
  platform::standin::SetDialogUser([&](void* dialog) {
    debugLinesWhileOpen = platform::standin::DebugOutput().size();
    platform::standin::SendToDialog(dialog, platform::kMessageCommand, 2, 0);
  });
  host::SigPropDialogRequest request;
  std::memset(&request, 0xEE, sizeof request);
  EXPECT_EQ(Show(&request), 1);

  ASSERT_EQ(platform::standin::DialogBoxCalls().size(), 1u);
  const auto& call = platform::standin::DialogBoxCalls()[0];
  EXPECT_EQ(call.templateId, IDD_SIGNATURE_PROPERTIES);
  EXPECT_EQ(call.instance, kModuleInstance);
  EXPECT_EQ(call.parent, kHostWindow);
  EXPECT_EQ(call.parameter, 0);
  EXPECT_EQ(debugLinesWhileOpen, 1u) << "the debug line comes before the dialog";
  ASSERT_EQ(platform::standin::DebugOutput().size(), 1u);
  EXPECT_EQ(platform::standin::DebugOutput()[0], "Opened the SigPropDialogProc(). \n");

  EXPECT_EQ(request.shown, 1);
  EXPECT_EQ(request.word24, 0u);
  for (std::uint32_t word : request.host0) EXPECT_EQ(word, 0xEEEEEEEEu) << "the host's part is left alone";
  EXPECT_EQ(request.host22, 0xEEEE);
  EXPECT_EQ(gSignatureTab, nullptr);
  EXPECT_EQ(gTimestampTab, nullptr);

  EXPECT_EQ(Show(nullptr), 1) << "no request: still shown";
  EXPECT_EQ(platform::standin::DebugOutput().size(), 2u);
}

TEST_F(PropertiesDialogTest, WithoutAHostWindowTheForegroundWindowIsTheParent) {
  gHostWindow = nullptr;
  int foreground = 0;
  platform::standin::SetForegroundWindow(&foreground);
  EXPECT_EQ(Show(nullptr), 1);
  ASSERT_EQ(platform::standin::DialogBoxCalls().size(), 1u);
  EXPECT_EQ(platform::standin::DialogBoxCalls()[0].parent, &foreground);
}

TEST_F(PropertiesDialogTest, ShowsTheRecordsAsTheyStandAtEachOpening) {
  gKorean = 0;
  Show(nullptr);
  ASSERT_TRUE(LastShownPropertiesDialog());
  EXPECT_EQ(LastShownPropertiesDialog()->frame.tabItems.size(), 2u);
  EXPECT_EQ(*LastShownPropertiesDialog()->signatureTab.TextOf(IDC_SIG_HEADLINE), "The signature is valid.");
  EXPECT_TRUE(LastShownPropertiesDialog()->signatureTabVisible);
  EXPECT_FALSE(LastShownPropertiesDialog()->timestampTabVisible);

  gTimestampInfo.serialNumber = 0;
  gSignatureState = kSignatureInvalid;
  Show(nullptr);
  EXPECT_EQ(gHasTimestamp, 0) << "recomputed at the second opening";
  EXPECT_EQ(LastShownPropertiesDialog()->frame.tabItems.size(), 1u);
  EXPECT_EQ(*LastShownPropertiesDialog()->signatureTab.TextOf(IDC_SIG_HEADLINE), "The signature is invalid.");
}

TEST_F(PropertiesDialogTest, ATabChangeShowsExactlyOnePage) {
  struct NotifyHeader {
    void* from;
    std::uintptr_t id;
    std::uint32_t code;
  };
  std::vector<std::pair<bool, bool>> seen;
  platform::standin::SetDialogUser([&](void* dialog) {
    ShownPropertiesDialog& shown = *LastShownPropertiesDialog();
    for (int selection : {1, 0, 1}) {
      shown.selectedTab = selection;
      NotifyHeader other{nullptr, 2001, static_cast<std::uint32_t>(-552)};  // TCN_SELCHANGING: ignored
      platform::standin::SendToDialog(dialog, platform::kMessageNotify, 2001, reinterpret_cast<std::intptr_t>(&other));
      NotifyHeader change{nullptr, 2001, static_cast<std::uint32_t>(-551)};
      platform::standin::SendToDialog(dialog, platform::kMessageNotify, 2001, reinterpret_cast<std::intptr_t>(&change));
      seen.emplace_back(shown.signatureTabVisible, shown.timestampTabVisible);
    }
    platform::standin::SendToDialog(dialog, platform::kMessageClose, 0, 0);
  });
  Show(nullptr);
  const std::vector<std::pair<bool, bool>> expected = {{false, true}, {true, false}, {false, true}};
  EXPECT_EQ(seen, expected);
}

TEST_F(PropertiesDialogTest, EndsWithOneForOkAndCloseAndTwoForCancel) {
  struct Case {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t result;
  };
  const Case cases[] = {{platform::kMessageCommand, 1, 1},
                        {platform::kMessageCommand, 2, 2},
                        {platform::kMessageCommand, 0x00010002, 2},  // a notification code is not looked at
                        {platform::kMessageClose, 0, 1}};
  for (const Case& c : cases) {
    platform::standin::SetDialogUser([&](void* dialog) {
      platform::standin::SendToDialog(dialog, platform::kMessageCommand, 3, 0);  // no such control: ignored
      platform::standin::SendToDialog(dialog, c.message, c.wParam, 0);
    });
    EXPECT_EQ(platform::RunModalDialog(nullptr, IDD_SIGNATURE_PROPERTIES, nullptr, PropertiesDialogProcedure(), 0),
              c.result)
        << "message " << c.message << " " << c.wParam;
  }
}

TEST_F(PropertiesDialogTest, CertificateButtonWritesOpensAndDeletesTheTokensCertificates) {
  const TemporaryFolder folder("vl-certificate");
  const std::string directory = folder.String();
  const TemporaryDirectoryVariable variable(directory);
  platform::standin::SetTickCount(0x12345678);

  std::string opened, contents;
  bool existedWhileOpen = false;
  platform::standin::SetShellUser([&](void* parent, const std::string& path) {
    opened = path;
    existedWhileOpen = Exists(path);
    contents = ReadFile(path);
    EXPECT_EQ(parent, gTimestampTab);
    return false;  // the shell could not open it: the file goes all the same
  });
  platform::standin::SetDialogUser([&](void* dialog) {
    platform::standin::SendToDialog(dialog, platform::kMessageCommand, IDC_TS_CERTIFICATE, 0);
    platform::standin::SendToDialog(dialog, platform::kMessageCommand, 1, 0);
  });
  Show(nullptr);
  EXPECT_EQ(opened, directory + "/V5678.cer");
  EXPECT_TRUE(existedWhileOpen);
  EXPECT_EQ(contents, std::string(reinterpret_cast<const char*>(gTokenInfo.certificates), gTokenInfo.certificatesLength));
  EXPECT_FALSE(Exists(opened)) << "deleted after the wait";

  // Without a complete timestamp the button does nothing.
  opened.clear();
  gTimestampInfo.hashAlgorithmName[0] = '\0';
  Show(nullptr);
  EXPECT_TRUE(opened.empty());

  // With the tick count's low word 0 the system picks the number and leaves
  // its empty file; the certificate file is written, opened and deleted.
  FillValidatedRecords();
  platform::standin::SetTickCount(0x100000000ull);
  Show(nullptr);
  ASSERT_FALSE(opened.empty());
  EXPECT_FALSE(Exists(opened));
  const std::string left = opened.substr(0, opened.size() - 4) + ".tmp";
  EXPECT_TRUE(Exists(left)) << left;
}

}  // namespace
}  // namespace vl::testing
