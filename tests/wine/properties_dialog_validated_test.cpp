// The properties dialog of the test configuration's plug-in file
// (VLHandler-test.api) after it validated a fixture PDF against the
// loopback time server: what a user sees for a valid, an expired and a
// Korean-texts signature, and what the "Certificate" button hands the shell.
// The plug-in's state lives as long as the DLL, so ctest runs each case in
// a process of its own (--gtest_filter).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <openssl/x509.h>

#include <memory>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "tests/checker/validation_run.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/loaded_plugin.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

std::string AnsiOf(const std::wstring& text) {
  char bytes[256] = {};
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
  return bytes;
}

// How many DER certificates `bytes` holds one after the other; -1 when
// anything is left over that is not a certificate.
int CertificatesIn(const std::string& bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = at + bytes.size();
  int count = 0;
  while (at < end) {
    X509* certificate = d2i_X509(nullptr, &at, static_cast<long>(end - at));
    if (certificate == nullptr) return -1;
    X509_free(certificate);
    ++count;
  }
  return count;
}

class ValidatedDialogTest : public ::testing::Test {
 protected:
  void Open(const char* language, const std::string& variant) {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
    ASSERT_TRUE(plugin_.Start(*module_, language));
    hooks_ = std::make_unique<LedgerHooks>(static_cast<HMODULE>(module_->Instance()));
    ASSERT_TRUE(hooks_->Complete());
    const DocumentOutcome outcome = ValidateDocument(*plugin_.host, gFixtureFolder + "/" + variant + ".pdf");
    ASSERT_FALSE(outcome.fields.empty());
    ASSERT_EQ(outcome.fields[0].result, 1);
  }
  void TearDown() override {
    hooks_.reset();
    plugin_.Stop();
    EXPECT_EQ(plugin_.FirstProblem(), "");
  }

  std::unique_ptr<hostsim::PlugInModule> module_;
  LoadedPlugIn plugin_;
  std::unique_ptr<LedgerHooks> hooks_;
};

TEST_F(ValidatedDialogTest, Valid) {
  Open("ENU", "valid");
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    EXPECT_EQ(TabCount(dialog), 2) << "the fixture's signature carries a complete timestamp";
    HWND signature = SignaturePage(dialog);
    HWND timestamp = TimestampPage(dialog);
    EXPECT_EQ(TextOf(signature, 2003), "The signature is valid.");
    EXPECT_EQ(TextOf(signature, 2006).rfind("cn=", 0), 0u) << TextOf(signature, 2006);
    EXPECT_NE(TextOf(signature, 2006).find(" o=Veltrum"), std::string::npos) << TextOf(signature, 2006);
    EXPECT_EQ(TextOf(signature, 2024), "SHA 256");
    EXPECT_EQ(TextOf(signature, 2022).size(), 23u) << TextOf(signature, 2022);
    EXPECT_EQ(TextOf(signature, 2022).substr(19), " KST");
    EXPECT_EQ(TextOf(signature, 2017), "- The signature includes an embedded timestamp.");

    ClickTab(dialog, 1);
    EXPECT_FALSE(IsWindowVisible(signature));
    EXPECT_TRUE(IsWindowVisible(timestamp));
    EXPECT_EQ(TextOf(timestamp, 2021), "The signature includes an embedded timestamp.");
    EXPECT_EQ(TextOf(timestamp, 2045).rfind("cn=", 0), 0u);
    EXPECT_FALSE(TextOf(timestamp, 2050).empty());
    EXPECT_EQ(TextOf(timestamp, 2052), "SHA 256");
    EXPECT_EQ(TextOf(timestamp, 2053), "256");
    EXPECT_EQ(TextOf(timestamp, 2054).size(), 64u);
    EXPECT_EQ(TextOf(timestamp, 2051).empty(), false);

    SendMessageA(timestamp, WM_COMMAND, 2038, reinterpret_cast<LPARAM>(GetDlgItem(timestamp, 2038)));
    ClickTab(dialog, 0);
    EXPECT_TRUE(IsWindowVisible(signature));
    EXPECT_FALSE(IsWindowVisible(timestamp));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  ASSERT_EQ(gLedger.shellRequests.size(), 1u);
  const Ledger::ShellRequest& request = gLedger.shellRequests[0];
  EXPECT_EQ(request.verb, "open");
  EXPECT_TRUE(request.fileExisted);
  EXPECT_GT(CertificatesIn(request.fileContents), 0) << "the token's certificates, whole and nothing else";
  EXPECT_EQ(GetFileAttributesA(request.file.c_str()), INVALID_FILE_ATTRIBUTES) << "deleted";
}

TEST_F(ValidatedDialogTest, Expired) {
  Open("ENU", "expired");
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    HWND signature = SignaturePage(dialog);
    HWND timestamp = TimestampPage(dialog);
    EXPECT_EQ(TextOf(signature, 2003), "The signature is expired.");
    EXPECT_EQ(TextOf(signature, 2013), "- The signature is expired.");
    EXPECT_EQ(TextOf(signature, 2016), "- The signer's identity signed to this document is valid.");
    EXPECT_EQ(TextOf(signature, 2006), "");
    EXPECT_EQ(TextOf(timestamp, 2021),
              "The digital signature has a timestamp applied, but the document isexpired.");
    EXPECT_EQ(TextOf(timestamp, 2054), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  // The host's texts of the expired state, from the same DLL.
  host::Text text = plugin_.host->Invoke<host::handler::AnswerSigValTextFn>(plugin_.host->Handler()->answerSigValText,
                                                                     nullptr, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(plugin_.host->TextBytes(text).value_or(""), "Expired signature");
  EXPECT_EQ(plugin_.host->HeldValuesOutstanding(), 0u);
}

TEST_F(ValidatedDialogTest, KoreanTexts) {
  ASSERT_EQ(GetACP(), 949u) << "run with LC_ALL=ko_KR.UTF-8";
  Open("KOR", "korean-texts");
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    HWND signature = SignaturePage(dialog);
    EXPECT_TRUE(WideTextOf(signature, 2003) == L"전자서명이 유효합니다.");
    // The fixture's UTF-16 "Reason" and "ContactInfo", kept as code page 949
    // bytes and shown through the ANSI window functions.
    EXPECT_EQ(TextOf(signature, 2020), AnsiOf(L"서명 승인"));
    EXPECT_TRUE(WideTextOf(signature, 2020) == L"서명 승인");
    EXPECT_TRUE(WideTextOf(signature, 2023) == L"담당자 김민수");
    SendMessageA(dialog, WM_CLOSE, 0, 0);
  }));
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  InitCommonControls();
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugInAndFixtures);
}
