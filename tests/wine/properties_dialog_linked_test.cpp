// The properties dialog's Windows procedures with the plug-in's code linked
// into this program (its resources too), so that the test can put the
// signature records in the states a validation leaves: every control read
// back against the model, two tabs switched, the Korean texts, and the
// "Certificate" button's temporary file watched from the test.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "host/language.h"
#include "hostsim/dialog_display.h"
#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"
#include "resources/resource_ids.h"
#include "tests/temporary_folder.h"
#include "tests/ui/signature_records.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/loaded_plugin.h"
#include "ui/properties_model.h"
#include "ui/win32/properties_dialog_procs.h"

namespace vl::testing {
namespace {

std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class LinkedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlugInCoreForTesting();
    ASSERT_TRUE(plugin_.Start(&::PlugInMain, GetModuleHandleA(nullptr), "ENU"));
    hooks_ = std::make_unique<LedgerHooks>(GetModuleHandleA(nullptr));
    ASSERT_TRUE(hooks_->Complete());
    FillValidatedRecords();
  }
  void TearDown() override {
    hooks_.reset();
    plugin_.Stop();
    EXPECT_EQ(plugin_.FirstProblem(), "");
    plugin_.session.reset();
    plugin_.host.reset();
    ResetPlugInCoreForTesting();
  }

  // Every control a page's model sets shows that text.
  static void ExpectPageShows(HWND page, const PageModel& model) {
    ASSERT_NE(page, nullptr);
    for (const ControlText& control : model.texts) {
      EXPECT_EQ(TextOf(page, control.id), control.text) << "control " << control.id;
    }
  }

  LoadedPlugIn plugin_;
  std::unique_ptr<LedgerHooks> hooks_;
};

TEST_F(LinkedDialogTest, ValidSignatureWithTimestampShowsBothTabsAndSwitches) {
  SetEnvironmentVariableA("TZ", nullptr);
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    EXPECT_EQ(gHasTimestamp, 1);
    EXPECT_EQ(TabCount(dialog), 2);
    HWND signature = SignaturePage(dialog);
    HWND timestamp = TimestampPage(dialog);
    ExpectPageShows(signature, BuildSignatureTabModel());
    ExpectPageShows(timestamp, BuildTimestampTabModel());
    EXPECT_EQ(TextOf(signature, 2003), "The signature is valid.");
    EXPECT_EQ(TextOf(signature, 2006), "cn=Test Issuing CA ou=Signing o=Veltrum Test c=KR");
    EXPECT_EQ(TextOf(signature, 2022), "2024-07-14 15:30:00 KST");
    EXPECT_EQ(TextOf(signature, 2017), "- The signature includes an embedded timestamp.");
    EXPECT_EQ(TextOf(timestamp, 2021), "The signature includes an embedded timestamp.");
    EXPECT_EQ(TextOf(timestamp, 2050), "4660");
    EXPECT_EQ(TextOf(timestamp, 2053), "256");
    EXPECT_EQ(TextOf(timestamp, 2054).size(), 64u);
    char tabText[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = tabText;
    item.cchTextMax = sizeof tabText;
    SendMessageA(GetDlgItem(dialog, 2001), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(tabText, "Timestamp Properties");

    auto shown = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(signature, 2002, STM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_EQ(BitmapPixels(shown), ResourcePixels(GetModuleHandleA(nullptr), 208));
    // Each page keeps its objects in its own process-wide values.
    EXPECT_EQ(shown, gSignatureTabBitmap);
    EXPECT_EQ(SendMessageA(signature, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(gSignatureTabBrush));
    EXPECT_EQ(SendMessageA(timestamp, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(gTimestampTabBrush));
    EXPECT_NE(gSignatureTabBrush, gTimestampTabBrush);
    EXPECT_NE(gTimestampTabBitmap, nullptr);

    const struct {
      int tab;
      bool signatureShown, timestampShown;
    } clicks[] = {{1, false, true}, {0, true, false}, {1, false, true}};
    ExpectPagesPlaced(dialog);
    for (const auto& click : clicks) {
      SCOPED_TRACE("after clicking tab " + std::to_string(click.tab));
      ClickTab(dialog, click.tab);
      EXPECT_EQ(IsWindowVisible(signature) != 0, click.signatureShown);
      EXPECT_EQ(IsWindowVisible(timestamp) != 0, click.timestampShown);
      ExpectPagesPlaced(dialog);
    }
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  ASSERT_EQ(gLedger.dialogResults.size(), 1u);
  EXPECT_EQ(gLedger.dialogResults[0], 1);
  // Deleted and cleared when the pages went.
  EXPECT_EQ(gSignatureTabBrush, nullptr);
  EXPECT_EQ(gSignatureTabBitmap, nullptr);
  EXPECT_EQ(gTimestampTabBrush, nullptr);
  EXPECT_EQ(gTimestampTabBitmap, nullptr);
}

TEST_F(LinkedDialogTest, KoreanTextsAndAKoreanReasonInCodePage949) {
  ASSERT_EQ(GetACP(), 949u) << "run with LC_ALL=ko_KR.UTF-8";
  gKorean = 1;
  // A Korean "Reason" as the checker keeps it: code page 949 bytes.
  const std::wstring reason = L"계약 승인";
  char reasonBytes[40] = {};
  WideCharToMultiByte(949, 0, reason.c_str(), -1, reasonBytes, sizeof reasonBytes, nullptr, nullptr);
  Put(gSigReason, reasonBytes);
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    HWND signature = SignaturePage(dialog);
    HWND timestamp = TimestampPage(dialog);
    EXPECT_EQ(TextOf(signature, 2020), reasonBytes) << "the stored bytes, unchanged";
    EXPECT_TRUE(WideTextOf(signature, 2020) == reason);
    EXPECT_TRUE(WideTextOf(signature, 2003) == L"전자서명이 유효합니다.");
    EXPECT_TRUE(WideTextOf(signature, 2004) == L"서명자:");
    EXPECT_TRUE(WideTextOf(signature, 2013) == L"- 이 문서는 서명이 적용된 후 문서가 수정되지 않았습니다.");
    EXPECT_TRUE(WideTextOf(signature, 2016) == L"- 이 문서에 서명된 서명자의 ID가 유효합니다.");
    EXPECT_TRUE(WideTextOf(signature, 2017) == L"- 전자서명에 타임스템프가 적용되어 있습니다.");
    EXPECT_EQ(TextOf(signature, 2022), "2024-07-14 15:30:00 KST");
    EXPECT_TRUE(WideTextOf(timestamp, 2021) == L"전자서명에 타임스템프가 적용되어 있습니다.");
    EXPECT_TRUE(WideTextOf(timestamp, 2038) == L"인증서 보기");
    EXPECT_TRUE(WideTextOf(timestamp, 2026) == L"일련번호:");
    EXPECT_EQ(TextOf(timestamp, 2051), "FALSE");
    EXPECT_EQ(TextOf(timestamp, 2055), "bits");
    SendMessageA(dialog, WM_CLOSE, 0, 0);
  }));
}

TEST_F(LinkedDialogTest, InvalidAndExpiredDocumentsWithATimestamp) {
  const struct {
    std::int32_t state;
    const char* signatureHeadline;
    const char* timestampHeadline;
  } cases[] = {
      {kSignatureInvalid, "The signature is invalid.",
       "The digital signature has a timestamp applied, but the document is not valid."},
      {kSignatureExpired, "The signature is expired.",
       "The digital signature has a timestamp applied, but the document isexpired."},
  };
  for (const auto& c : cases) {
    gSignatureState = c.state;
    ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
      EXPECT_EQ(TabCount(dialog), 2);
      HWND signature = SignaturePage(dialog);
      HWND timestamp = TimestampPage(dialog);
      EXPECT_EQ(TextOf(signature, 2003), c.signatureHeadline);
      EXPECT_EQ(TextOf(timestamp, 2021), c.timestampHeadline);
      for (int id : {2006, 2020, 2022}) EXPECT_EQ(TextOf(signature, id), "") << id;
      for (int id : {2045, 2050, 2054}) EXPECT_EQ(TextOf(timestamp, id), "") << id;
      EXPECT_EQ(TextOf(signature, 2017), "");
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }));
  }
}

// Saves both tabs of a valid, timestamped signature's dialog for a person to
// look at, when the run names a folder for them (VL_ARTIFACTS_DIR).
TEST_F(LinkedDialogTest, ScreenshotsOfBothTabs) {
  char folder[MAX_PATH] = {};
  char language[8] = {};
  if (GetEnvironmentVariableA("VL_ARTIFACTS_DIR", folder, sizeof folder) == 0) GTEST_SKIP() << "no VL_ARTIFACTS_DIR";
  GetEnvironmentVariableA("VL_SCREENSHOT_LANGUAGE", language, sizeof language);
  gKorean = std::string(language) == "KOR" ? 1 : 0;
  Put(gSigReason, gKorean ? std::string("\xB0\xE8\xBE\xE0 \xBD\xC2\xC0\xCE") : std::string("Contract approval"));
  std::string error;
  ASSERT_TRUE(hostsim::PrepareDialogDisplay(folder, error)) << error;
  ShowProperties(*plugin_.host);
  ASSERT_EQ(hostsim::SavedScreenshots().size(), 2u);
  for (const std::string& path : hostsim::SavedScreenshots()) {
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
}

class CertificateButtonTest : public LinkedDialogTest {
 protected:
  void SetUp() override {
    LinkedDialogTest::SetUp();
    folder_ = std::make_unique<TemporaryFolder>("vl-cer");
    directory_ = folder_->String() + "\\";
    for (const char* name : {"TMP", "TEMP"}) {
      char value[MAX_PATH];
      const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
      previous_.push_back(length > 0 && length < sizeof value ? std::string(value, length) : std::string());
      SetEnvironmentVariableA(name, directory_.c_str());
    }
  }
  void TearDown() override {
    SetEnvironmentVariableA("TMP", previous_[0].empty() ? nullptr : previous_[0].c_str());
    SetEnvironmentVariableA("TEMP", previous_[1].empty() ? nullptr : previous_[1].c_str());
    folder_.reset();
    LinkedDialogTest::TearDown();
  }

  void PressCertificate() {
    ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
      HWND timestamp = TimestampPage(dialog);
      pressedOn_ = timestamp;
      HWND button = GetDlgItem(timestamp, 2038);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE);
      SendMessageA(timestamp, WM_COMMAND, MAKEWPARAM(2038, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      filesAfterPress_ = FilesIn(directory_);
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
  }

  std::unique_ptr<TemporaryFolder> folder_;
  std::string directory_;
  std::vector<std::string> previous_;  // TMP and TEMP before the test
  HWND pressedOn_ = nullptr;
  std::vector<std::string> filesAfterPress_;
};

TEST_F(CertificateButtonTest, OpensTheTokensCertificatesAndDeletesTheFileAfterHalfASecond) {
  for (std::int32_t state : {kSignatureValid, kSignatureInvalid}) {
    SCOPED_TRACE("state " + std::to_string(state));
    gSignatureState = state;
    gLedger.Clear();
    PressCertificate();
    ASSERT_EQ(gLedger.shellRequests.size(), 1u);
    const Ledger::ShellRequest& request = gLedger.shellRequests[0];
    EXPECT_EQ(request.verb, "open");
    EXPECT_EQ(request.parent, pressedOn_);
    EXPECT_EQ(request.file.rfind(directory_, 0), 0u) << request.file;
    EXPECT_EQ(request.file.substr(request.file.size() - 4), ".cer");
    // The system writes the low 16 bits of the number in hex without leading zeros.
    const std::string stem = request.file.substr(directory_.size(), request.file.size() - directory_.size() - 4);
    EXPECT_TRUE(stem.size() >= 2 && stem.size() <= 5 &&
                stem.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
        << "a one-letter prefix and the number in hex: " << request.file;
    EXPECT_TRUE(request.fileExisted);
    EXPECT_EQ(request.fileContents, std::string(reinterpret_cast<const char*>(gTokenInfo.certificates),
                                                gTokenInfo.certificatesLength));
    const std::vector<std::string> expected = {"open " + request.file, "sleep 500", "delete " + request.file};
    EXPECT_EQ(gLedger.fileEvents, expected) << "deleted after a half-second wait";
    EXPECT_TRUE(filesAfterPress_.empty()) << "left in the temporary folder: " << filesAfterPress_[0];
  }
}

TEST_F(CertificateButtonTest, DoesNothingWithoutACompleteTimestamp) {
  gTimestampInfo.serialNumber = 0;
  PressCertificate();
  EXPECT_TRUE(gLedger.shellRequests.empty());
  EXPECT_TRUE(gLedger.fileEvents.empty()) << "no file opened, waited for or deleted";
  EXPECT_TRUE(filesAfterPress_.empty());
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  InitCommonControls();
  return RUN_ALL_TESTS();
}
