// The properties dialog of the real VLHandler.api under Wine: its compiled
// templates and bitmaps, and the dialog the host opens through the handler
// record, read back control by control, switched, ended every way, and
// opened a thousand times without leaving a brush or bitmap behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/dialog_template.h"
#include "tests/wine/expected_templates.h"
#include "tests/wine/loaded_plugin.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

class DllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
  }
  HMODULE Module() const { return static_cast<HMODULE>(module_->Instance()); }

  std::unique_ptr<hostsim::PlugInModule> module_;
};

TEST_F(DllTest, DialogTemplatesHoldTheirControls) {
  for (const ExpectedDialog& expected : ExpectedDialogs()) {
    SCOPED_TRACE("dialog " + std::to_string(expected.id));
    HRSRC found = FindResourceExA(Module(), MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(expected.id),
                                  MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN));
    ASSERT_NE(found, nullptr) << "no Korean (1042) dialog template";
    bool ok = false;
    const DialogTemplate t =
        ReadDialogTemplate(LockResource(LoadResource(Module(), found)), SizeofResource(Module(), found), &ok);
    ASSERT_TRUE(t.extended) << "not an extended template";
    ASSERT_TRUE(ok) << "the template ends early";
    EXPECT_EQ(t.style, expected.style) << std::hex << t.style;
    EXPECT_EQ(t.exStyle, expected.exStyle);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.cx, expected.cx);
    EXPECT_EQ(t.cy, expected.cy);
    EXPECT_TRUE(t.caption == expected.caption);
    EXPECT_TRUE(t.menu.empty() && t.windowClass.empty());
    EXPECT_TRUE(t.face == L"Microsoft Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, 400);
    EXPECT_EQ(t.italic, 0);
    EXPECT_EQ(t.charset, 0);
    ASSERT_EQ(t.controls.size(), expected.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
      const TemplateControl& got = t.controls[i];
      const TemplateControl& want = expected.controls[i];
      SCOPED_TRACE("control " + std::to_string(want.id));
      EXPECT_EQ(got.id, want.id);
      // Class names are case-insensitive; the resource compiler writes them in capitals.
      EXPECT_EQ(_wcsicmp(got.className.c_str(), want.className.c_str()), 0)
          << std::string(got.className.begin(), got.className.end());
      EXPECT_TRUE(got.caption == want.caption);
      EXPECT_EQ(got.style, want.style) << std::hex << got.style << " expected " << want.style;
      EXPECT_EQ(got.exStyle, 0u);
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.cx, want.cx);
      EXPECT_EQ(got.cy, want.cy);
    }
  }
}

TEST_F(DllTest, StateBitmapsAreSmall24BitCertificates) {
  struct Counts {
    int white = 0, teal = 0, red = 0;
  };
  Counts counts[2];
  for (int i = 0; i < 2; ++i) {
    const int id = 208 + i;
    SCOPED_TRACE("bitmap " + std::to_string(id));
    HRSRC found = FindResourceExA(Module(), MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(id),
                                  MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN));
    ASSERT_NE(found, nullptr);
    const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(Module(), found)));
    EXPECT_EQ(info->biWidth, 30);
    EXPECT_EQ(info->biHeight, 21);
    EXPECT_EQ(info->biBitCount, 24);
    EXPECT_EQ(info->biCompression, static_cast<DWORD>(BI_RGB));
    const std::string pixels = ResourcePixels(Module(), id);
    const int stride = (30 * 3 + 3) / 4 * 4;
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 30; ++x) {
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.data()) + y * stride + x * 3;  // B, G, R
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++counts[i].white;
        if (p[2] < 40 && p[1] > 80 && p[1] == p[0]) ++counts[i].teal;
        if (p[2] > 180 && p[1] < 40 && p[0] < 40) ++counts[i].red;
      }
    }
  }
  EXPECT_GT(counts[0].white, 100) << "on white";
  EXPECT_GT(counts[0].teal, 60) << "a teal certificate";
  EXPECT_EQ(counts[0].red, 0);
  EXPECT_GT(counts[1].red, 50) << "struck through in red";
  EXPECT_GT(counts[1].teal, 30);
}

// The plug-in loaded into a host, with the records of a process that has not
// validated anything yet: unknown state, no timestamp.
class DllDialogTest : public DllTest {
 protected:
  void SetUp() override {
    DllTest::SetUp();
    if (HasFatalFailure()) return;
    Load("ENU");
  }
  void Load(const char* language) {
    ASSERT_TRUE(plugin_.Start(*module_, language));
    if (!hooks_) hooks_ = std::make_unique<LedgerHooks>(Module());
    ASSERT_TRUE(hooks_->Complete()) << "the DLL does not import every call the ledger watches";
  }
  void TearDown() override {
    plugin_.Stop();
    EXPECT_EQ(plugin_.FirstProblem(), "");
  }

  LoadedPlugIn plugin_;
  std::unique_ptr<LedgerHooks> hooks_;
};

TEST_F(DllDialogTest, ShowsTheUnknownStateWithOneTabInEnglish) {
  host::SigPropDialogRequest request;
  std::memset(&request, 0xEE, sizeof request);
  std::int32_t result = 0;
  std::size_t debugLinesWhileOpen = 0;
  const bool opened = ShowPropertiesAnd(
      *plugin_.host,
      [&](HWND dialog) {
        debugLinesWhileOpen = gLedger.debugOutput.size();
        EXPECT_EQ(WindowText(dialog), "Signature Properties");
        EXPECT_EQ(TabCount(dialog), 1);
        EXPECT_EQ(TextOf(dialog, IDOK), "OK");
        EXPECT_EQ(TextOf(dialog, IDCANCEL), "Cancel");
        HWND signature = SignaturePage(dialog);
        HWND timestamp = TimestampPage(dialog);
        ASSERT_NE(signature, nullptr);
        ASSERT_NE(timestamp, nullptr) << "the timestamp page exists without a timestamp";
        EXPECT_EQ(GetParent(signature), dialog) << "pages are the dialog's children, not the tab control's";
        EXPECT_TRUE(IsWindowVisible(signature));
        EXPECT_FALSE(IsWindowVisible(timestamp));

        EXPECT_EQ(TextOf(signature, 2003), "The signature is unknown.");
        EXPECT_EQ(TextOf(signature, 2004), "Signer:");
        EXPECT_EQ(TextOf(signature, 2008), "Reason:");
        EXPECT_EQ(TextOf(signature, 2009), "Location:");
        EXPECT_EQ(TextOf(signature, 2011), "Contact:");
        EXPECT_EQ(TextOf(signature, 2015), "Sign Date:");
        EXPECT_EQ(TextOf(signature, 2019), "Algorithm:");
        EXPECT_EQ(TextOf(signature, 2012), "Validity Summary");
        EXPECT_EQ(TextOf(signature, 2013), "- The signature is unknown.");
        EXPECT_EQ(TextOf(signature, 2016), "");
        EXPECT_EQ(TextOf(signature, 2017), "");
        for (int id : {2006, 2020, 2021, 2023, 2022, 2024}) EXPECT_EQ(TextOf(signature, id), "") << id;

        EXPECT_EQ(TextOf(timestamp, 2021), "Unable to determine timestamp.");
        EXPECT_EQ(TextOf(timestamp, 2022), "Versio:n");
        EXPECT_EQ(TextOf(timestamp, 2038), "Certificate");
        EXPECT_EQ(TextOf(timestamp, 2055), "bits");
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(timestamp, 2038), GWL_STYLE) & WS_VISIBLE) << "the button is shown";
        for (int id : {2045, 2046, 2047, 2050, 2048, 2051, 2049, 2052, 2053, 2054}) {
          EXPECT_EQ(TextOf(timestamp, id), "") << id;
        }

        // Both pages, the hidden one too, lie on the page area above the tab control.
        ExpectPagesPlaced(dialog);

        // The picture shows bitmap 209, loaded by the page.
        auto shown = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(signature, 2002, STM_GETIMAGE, IMAGE_BITMAP, 0));
        EXPECT_EQ(BitmapPixels(shown), ResourcePixels(Module(), 209));

        // Clicking the only tab keeps the signature page in view.
        ClickTab(dialog, 0);
        EXPECT_TRUE(IsWindowVisible(signature));
        EXPECT_FALSE(IsWindowVisible(timestamp));
        SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      },
      &result, &request);
  ASSERT_TRUE(opened);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(gLedger.debugOutput.size(), 1u);
  EXPECT_EQ(gLedger.debugOutput[0], "Opened the SigPropDialogProc(). \n");
  EXPECT_EQ(debugLinesWhileOpen, 1u) << "written before the dialog opened";
  EXPECT_EQ(request.shown, 1);
  EXPECT_EQ(request.word24, 0u);
  EXPECT_EQ(request.host0[0], 0xEEEEEEEEu);
  EXPECT_EQ(request.host22, 0xEEEE);
  EXPECT_EQ(FindPropertiesDialog(), nullptr) << "the dialog is gone";
}

TEST_F(DllDialogTest, ShowsKoreanTextsWhenTheHostIsKorean) {
  Load("KOR");
  ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) {
    wchar_t caption[64] = {};
    GetWindowTextW(dialog, caption, 64);
    EXPECT_TRUE(std::wstring(caption) == L"서명 속성");
    EXPECT_TRUE(WideTextOf(dialog, IDOK) == L"확인");
    EXPECT_TRUE(WideTextOf(dialog, IDCANCEL) == L"취소");
    HWND signature = SignaturePage(dialog);
    EXPECT_TRUE(WideTextOf(signature, 2003) == L"전자서명을 검증할 수 없습니다.");
    EXPECT_TRUE(WideTextOf(signature, 2008) == L"서명 사유:");
    EXPECT_TRUE(WideTextOf(signature, 2012) == L"유효한 요약");
    EXPECT_TRUE(WideTextOf(signature, 2013) == L"- 전자서명을 검증할 수 없습니다.");
    HWND timestamp = TimestampPage(dialog);
    EXPECT_TRUE(WideTextOf(timestamp, 2021) == L"타임스템프를 확인할 수 없습니다.");
    EXPECT_TRUE(WideTextOf(timestamp, 2022) == L"버전:");
    EXPECT_TRUE(WideTextOf(timestamp, 2036) == L"초");
    EXPECT_TRUE(WideTextOf(timestamp, 2055) == L"bits");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
}

TEST_F(DllDialogTest, EndsWithOneForOkAndTheCloseBoxAndTwoForCancel) {
  struct Case {
    const char* how;
    UINT message;
    WPARAM wParam;
    INT_PTR result;
  };
  const Case cases[] = {
      {"OK", WM_COMMAND, IDOK, 1},
      {"Cancel", WM_COMMAND, IDCANCEL, 2},
      {"the close box", WM_SYSCOMMAND, SC_CLOSE, 1},
      {"Escape", WM_KEYDOWN, VK_ESCAPE, 2},
  };
  for (const Case& c : cases) {
    gLedger.Clear();
    // Posted, so that the modal loop's dialog keys see the key press.
    ASSERT_TRUE(ShowPropertiesAnd(*plugin_.host, [&](HWND dialog) { PostMessageA(dialog, c.message, c.wParam, 0); }))
        << c.how;
    ASSERT_EQ(gLedger.dialogResults.size(), 1u) << c.how;
    EXPECT_EQ(gLedger.dialogResults[0], c.result) << c.how;
  }
}

// Posts OK as soon as the frame is initialised, for many quick openings.
LRESULT CALLBACK CloseAtInit(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITDIALOG && GetDlgItem(message->hwnd, 2001) != nullptr) {
    PostMessageA(message->hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(DllDialogTest, AThousandOpeningsLeaveNoBrushOrBitmapBehind) {
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &CloseAtInit, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (int run = 0; run < 1000; ++run) {
    gLedger.Clear();
    ShowProperties(*plugin_.host);
    ASSERT_EQ(gLedger.dialogResults.size(), 1u) << "run " << run;
    ASSERT_EQ(gLedger.brushesMade.size(), 2u) << "one white brush per page, run " << run;
    ASSERT_EQ(gLedger.bitmapsLoaded.size(), 2u) << "one state bitmap per page, run " << run;
    ASSERT_EQ(gLedger.imagesGivenBack.size(), 2u) << "each picture gives back its template's bitmap, run " << run;
    for (const auto* list : {&gLedger.brushesMade, &gLedger.bitmapsLoaded, &gLedger.imagesGivenBack}) {
      for (HGDIOBJ object : *list) {
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(GetObjectType(object), 0u) << "a GDI object outlived run " << run;
      }
    }
  }
  UnhookWindowsHookEx(hook);
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  InitCommonControls();
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugIn);
}
