// The frame of the properties dialog: the tab control with one or two items,
// the two pages under it, OK and Cancel.
#include <windows.h>
#include <commctrl.h>

#include "host/host_binding.h"
#include "resources/resource_ids.h"
#include "ui/properties_dialog.h"
#include "ui/properties_model.h"
#include "ui/win32/properties_dialog_procs.h"

namespace vl {

void* gSignatureTab = nullptr;
void* gTimestampTab = nullptr;
void* gTabControl = nullptr;

namespace {

HWND AsWindow(void* window) { return static_cast<HWND>(window); }

void InsertTabItem(HWND tabControl, int index, const std::string& text) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(tabControl, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Shows the page of the selected tab and hides the other.
void ShowSelectedPage() {
  const LRESULT selection = SendMessageA(AsWindow(gTabControl), TCM_GETCURSEL, 0, 0);
  ShowWindow(AsWindow(gSignatureTab), selection == 0 ? SW_SHOW : SW_HIDE);
  if (gTimestampTab != nullptr) ShowWindow(AsWindow(gTimestampTab), selection == 1 ? SW_SHOW : SW_HIDE);
}

void PlacePage(HWND page, const RECT& area) {
  SetWindowPos(page, HWND_TOP, area.left + 2, area.top + 25, (area.right - area.left) - 6,
               (area.bottom - area.top) - 27, SWP_HIDEWINDOW);
}

void Initialize(HWND dialog) {
  UpdateHasTimestamp();
  const FrameModel frame = BuildFrameModel();
  SetWindowTextA(dialog, frame.caption.c_str());

  auto* instance = static_cast<HINSTANCE>(gModuleInstance);
  gSignatureTab = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SIGNATURE_TAB), dialog, &SignatureTabProc, 0);
  gTimestampTab = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_TIMESTAMP_TAB), dialog, &TimestampTabProc, 0);

  HWND tabControl = GetDlgItem(dialog, IDC_TAB_CONTROL);
  gTabControl = tabControl;
  if (tabControl != nullptr) {
    for (std::size_t i = 0; i < frame.tabItems.size(); ++i) {
      InsertTabItem(tabControl, static_cast<int>(i), frame.tabItems[i]);
    }
    RECT area;
    GetWindowRect(tabControl, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    PlacePage(AsWindow(gSignatureTab), area);
    if (gTimestampTab != nullptr) PlacePage(AsWindow(gTimestampTab), area);
    ShowSelectedPage();
  }
  SetDlgItemTextA(dialog, IDOK, frame.okText.c_str());
  SetDlgItemTextA(dialog, IDCANCEL, frame.cancelText.c_str());
}

void End(HWND dialog, INT_PTR result) {
  DestroyWindow(AsWindow(gSignatureTab));
  gSignatureTab = nullptr;
  if (gTimestampTab != nullptr) DestroyWindow(AsWindow(gTimestampTab));
  gTimestampTab = nullptr;
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR CALLBACK SigPropDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception may unwind through the window manager's frames.
  try {
  switch (message) {
    case WM_INITDIALOG:
      Initialize(dialog);
      break;
    case WM_NOTIFY:
      if (lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) {
        ShowSelectedPage();
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) End(dialog, LOWORD(wParam));
      break;
    case WM_CLOSE:
      End(dialog, IDOK);
      break;
    default:
      break;
  }
  } catch (...) {
  }
  return FALSE;
}

platform::DialogProcedure PropertiesDialogProcedure() {
  return reinterpret_cast<platform::DialogProcedure>(&SigPropDialogProc);
}

}  // namespace vl
