// The Windows build's display: a thread timer fires inside the dialog's
// modal loop once the dialog is on screen, reads every control back and,
// with a screenshot folder, saves each tab after switching to it and closes
// the dialog.
#include "hostsim/dialog_display.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>

namespace vl::hostsim {

namespace {

struct Display {
  std::string screenshotDirectory;
  UINT_PTR timer = 0;
  bool done = false;
  std::vector<std::string> lines;
  std::vector<std::string> saved;
  std::string error;
};

Display gDisplay;

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), bytes, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(bytes - 1));
  return text;
}

std::string TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return Utf8(text);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

BOOL CALLBACK FindFrame(HWND window, LPARAM out) {
  if (ClassOf(window) == "#32770" && GetDlgItem(window, 2001) != nullptr && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectPages(HWND window, LPARAM out) {
  if (ClassOf(window) == "#32770") reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
  return TRUE;
}

BOOL CALLBACK ReadControl(HWND window, LPARAM out) {
  auto* lines = reinterpret_cast<std::vector<std::string>*>(out);
  if (ClassOf(window) == "#32770") return TRUE;
  lines->push_back("  " + std::to_string(GetDlgCtrlID(window)) + ": \"" + TextOf(window) + "\"");
  return TRUE;
}

void ReadBack(HWND dialog) {
  auto& lines = gDisplay.lines;
  HWND tabs = GetDlgItem(dialog, 2001);
  std::string header = "dialog 201: \"" + TextOf(dialog) + "\", tabs:";
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    header += " \"" + Utf8(text) + "\"";
  }
  lines.push_back(header);
  lines.push_back("  1: \"" + TextOf(GetDlgItem(dialog, IDOK)) + "\"");
  lines.push_back("  2: \"" + TextOf(GetDlgItem(dialog, IDCANCEL)) + "\"");
  std::vector<HWND> pages;
  EnumChildWindows(dialog, &CollectPages, reinterpret_cast<LPARAM>(&pages));
  for (HWND page : pages) {
    const bool signature = GetDlgItem(page, 2002) != nullptr;
    lines.push_back(std::string(signature ? "signature tab (206)" : "timestamp tab (207)") + ": " +
                    (IsWindowVisible(page) ? "shown" : "hidden"));
    EnumChildWindows(page, &ReadControl, reinterpret_cast<LPARAM>(&lines));
  }
}

// Paints the dialog, then the page in view over the tab control it lies on
// (the tab control does not clip its siblings), and reads the pixels from
// the dialog's own window surface, not from the screen.
bool SaveBitmap(const std::string& path, HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<HWND> pages;
  EnumChildWindows(window, &CollectPages, reinterpret_cast<LPARAM>(&pages));
  for (HWND page : pages) {
    if (IsWindowVisible(page)) {
      RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  GdiFlush();
  RECT area;
  GetWindowRect(window, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP image = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, image);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  const DWORD stride = static_cast<DWORD>((width * 3 + 3) / 4 * 4);
  const DWORD size = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  bool ok = false;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, 1, size, out) == size;
    ok = std::fclose(out) == 0 && ok;
  }
  DeleteObject(image);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return ok;
}

void SaveEachTab(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, 2001);
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // What a click on the tab sends.
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
    NMHDR header{tabs, 2001, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, 2001, reinterpret_cast<LPARAM>(&header));
    std::string path = gDisplay.screenshotDirectory;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += "tab-" + std::to_string(i) + ".bmp";
    if (SaveBitmap(path, dialog)) {
      gDisplay.saved.push_back(path);
    } else {
      gDisplay.error = "could not write " + path;
    }
  }
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (gDisplay.done) return;
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindFrame, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;
  gDisplay.done = true;
  KillTimer(nullptr, gDisplay.timer);
  ReadBack(dialog);
  if (!gDisplay.screenshotDirectory.empty()) SaveEachTab(dialog);
}

}  // namespace

bool PrepareDialogDisplay(const std::string& screenshotDirectory, std::string& error) {
  gDisplay = Display{};
  gDisplay.screenshotDirectory = screenshotDirectory;
  if (!screenshotDirectory.empty()) CreateDirectoryA(screenshotDirectory.c_str(), nullptr);
  gDisplay.timer = SetTimer(nullptr, 0, 50, &OnTimer);
  if (gDisplay.timer == 0) {
    error = "no timer for the dialog display";
    return false;
  }
  return true;
}

void ReportDialogDisplay(std::ostream& out) {
  KillTimer(nullptr, gDisplay.timer);
  if (!gDisplay.done) out << "dialog: not seen on screen\n";
  for (const std::string& line : gDisplay.lines) out << line << "\n";
  for (const std::string& path : gDisplay.saved) out << "screenshot: " << path << "\n";
  if (!gDisplay.error.empty()) out << "problem: " << gDisplay.error << "\n";
}

const std::vector<std::string>& SavedScreenshots() { return gDisplay.saved; }

}  // namespace vl::hostsim
