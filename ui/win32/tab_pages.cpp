// The two pages of the properties dialog. Each paints itself on a white
// brush, shows a state bitmap and sets its controls' texts from the model
// once, when it is created; both GDI objects go when the page goes.
#include <windows.h>

#include "plugin/host_binding.h"
#include "resources/resource_ids.h"
#include "ui/certificate_file.h"
#include "ui/properties_model.h"
#include "ui/win32/properties_dialog_procs.h"

namespace vl {

HBRUSH gSignatureTabBrush = nullptr;
HBITMAP gSignatureTabBitmap = nullptr;
HBRUSH gTimestampTabBrush = nullptr;
HBITMAP gTimestampTabBitmap = nullptr;

namespace {

struct PageObjects {
  HBRUSH& brush;
  HBITMAP& bitmap;
};

// Creates the page's brush and bitmap and applies the model.
void InitializePage(HWND page, const PageModel& model, int pictureId, PageObjects objects) {
  objects.brush = CreateSolidBrush(RGB(255, 255, 255));
  objects.bitmap = static_cast<HBITMAP>(LoadImageA(static_cast<HINSTANCE>(gModuleInstance),
                                                   MAKEINTRESOURCEA(model.bitmapId), IMAGE_BITMAP, 0, 0,
                                                   LR_DEFAULTCOLOR));
  if (objects.bitmap != nullptr) {
    // The picture gives back the bitmap it loaded from the template; it no
    // longer uses it, and nobody else would delete it.
    auto previous = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(
        page, pictureId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(objects.bitmap)));
    if (previous != nullptr && previous != objects.bitmap) DeleteObject(previous);
  }
  for (const ControlText& control : model.texts) SetDlgItemTextA(page, control.id, control.text.c_str());
}

void ReleasePage(PageObjects objects) {
  if (objects.bitmap != nullptr) {
    DeleteObject(objects.bitmap);
    objects.bitmap = nullptr;
  }
  if (objects.brush != nullptr) {
    DeleteObject(objects.brush);
    objects.brush = nullptr;
  }
}

bool IsColourMessage(UINT message) {
  return message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT;
}

}  // namespace

INT_PTR CALLBACK SignatureTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  PageObjects objects{gSignatureTabBrush, gSignatureTabBitmap};
  if (IsColourMessage(message)) return reinterpret_cast<INT_PTR>(gSignatureTabBrush);
  try {
  switch (message) {
    case WM_INITDIALOG:
      InitializePage(tab, BuildSignatureTabModel(), IDC_SIG_PICTURE, objects);
      break;
    case WM_CLOSE:
      DestroyWindow(tab);
      break;
    case WM_DESTROY:
      ReleasePage(objects);
      break;
    default:
      break;
  }
  } catch (...) {
  }
  return FALSE;
}

INT_PTR CALLBACK TimestampTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  PageObjects objects{gTimestampTabBrush, gTimestampTabBitmap};
  if (IsColourMessage(message)) return reinterpret_cast<INT_PTR>(gTimestampTabBrush);
  try {
  switch (message) {
    case WM_INITDIALOG:
      InitializePage(tab, BuildTimestampTabModel(), IDC_TS_PICTURE, objects);
      ShowWindow(GetDlgItem(tab, IDC_TS_CERTIFICATE), SW_SHOW);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_TS_CERTIFICATE) OpenTokenCertificates(tab);
      break;
    case WM_CLOSE:
      DestroyWindow(tab);
      break;
    case WM_DESTROY:
      ReleasePage(objects);
      break;
    default:
      break;
  }
  } catch (...) {
  }
  return FALSE;
}

}  // namespace vl
