// Drives the properties dialog from the test's own thread: a thread timer
// fires inside the dialog's modal loop, finds the dialog and runs what the
// test's user does; hooks on the module's imports keep a ledger of the GDI
// objects its pages make, the result each modal run ended with, what the
// shell was asked to open and the module's debug output.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "hostsim/host_simulator.h"
#include "tests/wine/import_hooks.h"

namespace vl::testing {

// What the hooked module did.
struct Ledger {
  std::vector<HGDIOBJ> brushesMade;
  std::vector<HGDIOBJ> bitmapsLoaded;
  std::vector<HGDIOBJ> imagesGivenBack;  // the previous images STM_SETIMAGE answered
  std::vector<INT_PTR> dialogResults;
  struct ShellRequest {
    std::string verb, file, fileContents;
    bool fileExisted;
    HWND parent;
  };
  std::vector<ShellRequest> shellRequests;
  std::vector<std::string> debugOutput;
  // The shell's open, the module's sleeps and its file deletions, in order:
  // "open FILE", "sleep MS", "delete FILE".
  std::vector<std::string> fileEvents;

  void Clear() { *this = Ledger{}; }
};

inline Ledger gLedger;

namespace hooked {

inline decltype(&CreateSolidBrush) gCreateSolidBrush;
inline decltype(&LoadImageA) gLoadImageA;
inline decltype(&SendDlgItemMessageA) gSendDlgItemMessageA;
inline decltype(&DialogBoxParamA) gDialogBoxParamA;
inline decltype(&DeleteFileA) gDeleteFileA;
inline decltype(&OutputDebugStringA) gOutputDebugStringA;
inline decltype(&Sleep) gSleep;

inline HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  HBRUSH brush = gCreateSolidBrush(colour);
  gLedger.brushesMade.push_back(brush);
  return brush;
}
inline HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  HANDLE image = gLoadImageA(instance, name, type, cx, cy, flags);
  if (type == IMAGE_BITMAP && image != nullptr) gLedger.bitmapsLoaded.push_back(image);
  return image;
}
inline LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = gSendDlgItemMessageA(dialog, id, message, wParam, lParam);
  if (message == STM_SETIMAGE && result != 0) gLedger.imagesGivenBack.push_back(reinterpret_cast<HGDIOBJ>(result));
  return result;
}
inline INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param) {
  const INT_PTR result = gDialogBoxParamA(instance, name, parent, procedure, param);
  gLedger.dialogResults.push_back(result);
  return result;
}
inline std::string ReadWholeFile(const char* path) {
  std::string bytes;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}
// The shell is never really asked: the test's answer is "opened".
inline HINSTANCE WINAPI ShellExecuteA(HWND parent, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT show) {
  Ledger::ShellRequest request;
  request.verb = verb != nullptr ? verb : "";
  request.file = file != nullptr ? file : "";
  request.fileExisted = GetFileAttributesA(request.file.c_str()) != INVALID_FILE_ATTRIBUTES;
  request.fileContents = ReadWholeFile(request.file.c_str());
  request.parent = parent;
  gLedger.shellRequests.push_back(request);
  gLedger.fileEvents.push_back("open " + request.file);
  return reinterpret_cast<HINSTANCE>(42);
}
inline BOOL WINAPI DeleteFileA(LPCSTR path) {
  gLedger.fileEvents.push_back(std::string("delete ") + (path != nullptr ? path : ""));
  return gDeleteFileA(path);
}
inline void WINAPI Sleep(DWORD milliseconds) {
  gLedger.fileEvents.push_back("sleep " + std::to_string(milliseconds));
  gSleep(milliseconds);
}
inline void WINAPI OutputDebugStringA(LPCSTR text) {
  gLedger.debugOutput.emplace_back(text != nullptr ? text : "");
  gOutputDebugStringA(text);
}

}  // namespace hooked

// Hooks the module's imports for the ledger.
class LedgerHooks {
 public:
  explicit LedgerHooks(HMODULE module) : hooks_(module) {
    using namespace hooked;
    Take(gCreateSolidBrush, hooks_.Hook("gdi32.dll", "CreateSolidBrush", (void*)&hooked::CreateSolidBrush));
    Take(gLoadImageA, hooks_.Hook("user32.dll", "LoadImageA", (void*)&hooked::LoadImageA));
    Take(gSendDlgItemMessageA, hooks_.Hook("user32.dll", "SendDlgItemMessageA", (void*)&hooked::SendDlgItemMessageA));
    Take(gDialogBoxParamA, hooks_.Hook("user32.dll", "DialogBoxParamA", (void*)&hooked::DialogBoxParamA));
    hooks_.Hook("shell32.dll", "ShellExecuteA", (void*)&hooked::ShellExecuteA);
    Take(gDeleteFileA, hooks_.Hook("kernel32.dll", "DeleteFileA", (void*)&hooked::DeleteFileA));
    Take(gOutputDebugStringA, hooks_.Hook("kernel32.dll", "OutputDebugStringA", (void*)&hooked::OutputDebugStringA));
    Take(gSleep, hooks_.Hook("kernel32.dll", "Sleep", (void*)&hooked::Sleep));
    gLedger.Clear();
  }
  bool Complete() const { return complete_; }

 private:
  template <typename Fn>
  void Take(Fn& slot, void* original) {
    if (original == nullptr) complete_ = false;
    slot = reinterpret_cast<Fn>(original);
  }
  ImportHooks hooks_;
  bool complete_ = true;
};

namespace detail {

inline std::string ClassOf(HWND window) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

inline BOOL CALLBACK FindFrame(HWND window, LPARAM out) {
  if (ClassOf(window) == "#32770" && GetDlgItem(window, 2001) != nullptr) {
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
  }
  return TRUE;
}

struct PageSearch {
  int id;
  HWND found;
};

inline BOOL CALLBACK FindPageWindow(HWND window, LPARAM out) {
  auto* search = reinterpret_cast<PageSearch*>(out);
  if (ClassOf(window) == "#32770" && GetDlgItem(window, search->id) != nullptr) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace detail

// The properties dialog of this thread: a top-level dialog with control 2001.
inline HWND FindPropertiesDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &detail::FindFrame, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A page of the dialog: its child dialog holding control `markerId`.
inline HWND FindPage(HWND dialog, int markerId) {
  detail::PageSearch search{markerId, nullptr};
  EnumChildWindows(dialog, &detail::FindPageWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND SignaturePage(HWND dialog) { return FindPage(dialog, 2002); }
inline HWND TimestampPage(HWND dialog) { return FindPage(dialog, 2038); }

inline std::string TextOf(HWND window, int id) {
  char text[512] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

inline std::wstring WideTextOf(HWND window, int id) {
  wchar_t text[512] = {};
  GetDlgItemTextW(window, id, text, 512);
  return text;
}

inline std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Runs `open` (which shows the dialog modally) while `user` acts on the
// dialog from inside its modal loop; `user` ends the dialog. Answers false
// when no dialog was found.
namespace detail {

inline const std::function<void(HWND)>* gUser;
inline bool gUserRan;
inline UINT_PTR gUserTimer;

inline void CALLBACK RunUser(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindPropertiesDialog();
  if (dialog == nullptr || gUserRan || !IsWindowVisible(dialog)) return;
  gUserRan = true;
  KillTimer(nullptr, gUserTimer);
  (*gUser)(dialog);
}

}  // namespace detail

inline bool WhileOpen(const std::function<void()>& open, const std::function<void(HWND)>& user) {
  detail::gUser = &user;
  detail::gUserRan = false;
  detail::gUserTimer = SetTimer(nullptr, 0, 10, &detail::RunUser);
  open();
  KillTimer(nullptr, detail::gUserTimer);
  // Leave no stale timer message for the next run.
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  return detail::gUserRan;
}

// The handler's ShowSigPropDialog, asked by `host`: the dialog runs modally
// until something ends it.
inline std::int32_t ShowProperties(hostsim::HostSimulator& host, host::SigPropDialogRequest* request = nullptr) {
  return host.Invoke<host::handler::ShowSigPropDialogFn>(host.Handler()->showSigPropDialog, nullptr, request);
}

// ShowProperties while `user` acts on the dialog (WhileOpen); the
// callback's answer goes to `answer`.
inline bool ShowPropertiesAnd(hostsim::HostSimulator& host, const std::function<void(HWND)>& user,
                              std::int32_t* answer = nullptr, host::SigPropDialogRequest* request = nullptr) {
  return WhileOpen(
      [&] {
        const std::int32_t shown = ShowProperties(host, request);
        if (answer) *answer = shown;
      },
      user);
}

// What a user's click on tab `index` sends: the selection moves and the
// dialog is told with TCN_SELCHANGE.
inline void ClickTab(HWND dialog, int index) {
  HWND tabs = GetDlgItem(dialog, 2001);
  SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  NMHDR header{tabs, 2001, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(dialog, WM_NOTIFY, 2001, reinterpret_cast<LPARAM>(&header));
}

// Where the frame puts every page: under the tab control's header, inside its
// frame, in screen coordinates.
inline RECT PageArea(HWND dialog) {
  RECT tabs{};
  GetWindowRect(GetDlgItem(dialog, 2001), &tabs);
  return RECT{tabs.left + 2, tabs.top + 25, tabs.right - 4, tabs.bottom - 2};
}

// Whether `window` lies above its sibling `sibling` in the z-order.
inline bool LiesAbove(HWND window, HWND sibling) {
  for (HWND next = GetWindow(window, GW_HWNDNEXT); next != nullptr; next = GetWindow(next, GW_HWNDNEXT)) {
    if (next == sibling) return true;
  }
  return false;
}

// Each page of the dialog sits on the page area, above the tab control, so
// that it is seen and the tab control does not paint over it.
inline void ExpectPagesPlaced(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, 2001);
  const RECT area = PageArea(dialog);
  const struct {
    const char* name;
    HWND page;
  } pages[] = {{"signature page", SignaturePage(dialog)}, {"timestamp page", TimestampPage(dialog)}};
  for (const auto& p : pages) {
    ASSERT_NE(p.page, nullptr) << p.name;
    RECT placed{};
    GetWindowRect(p.page, &placed);
    EXPECT_EQ(placed.left, area.left) << p.name;
    EXPECT_EQ(placed.top, area.top) << p.name;
    EXPECT_EQ(placed.right, area.right) << p.name;
    EXPECT_EQ(placed.bottom, area.bottom) << p.name;
    EXPECT_EQ(GetParent(p.page), dialog) << p.name << ": the dialog's child, a sibling of the tab control";
    EXPECT_TRUE(LiesAbove(p.page, tabs)) << p.name << " lies under the tab control";
  }
}

inline int TabCount(HWND dialog) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, 2001), TCM_GETITEMCOUNT, 0, 0));
}

// The 24-bit pixels of a bitmap handle, bottom-up rows padded to 4 bytes.
inline std::string BitmapPixels(HBITMAP bitmap, int* width = nullptr, int* height = nullptr) {
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return std::string();
  if (width) *width = info.bmWidth;
  if (height) *height = info.bmHeight;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biCompression = BI_RGB;
  std::string pixels(static_cast<std::size_t>((info.bmWidth * 3 + 3) / 4 * 4 * info.bmHeight), '\0');
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The pixels of a bitmap resource, in the same form.
inline std::string ResourcePixels(HMODULE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (found == nullptr) return std::string();
  const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
  const auto* bits = reinterpret_cast<const char*>(info) + info->biSize;
  return std::string(bits, static_cast<std::size_t>((info->biWidth * 3 + 3) / 4 * 4 * info->biHeight));
}

}  // namespace vl::testing
