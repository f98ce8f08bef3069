// The two pages of the properties dialog. Each paints itself on a white
// brush, shows a state bitmap and sets its controls' texts from the model
// once, when it is created; both GDI objects go when the page goes.
#include <windows.h>

#include "host/host_binding.h"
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

// The GDI objects a page holds from its initialisation until it goes away.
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

// What both pages do alike: the white background, the initialisation from
// the model, closing, and giving the GDI objects back.
INT_PTR PageMessage(HWND page, UINT message, PageObjects objects, PageModel (*buildModel)(), int pictureId) {
  if (IsColourMessage(message)) return reinterpret_cast<INT_PTR>(objects.brush);
  switch (message) {
    case WM_INITDIALOG:
      InitializePage(page, buildModel(), pictureId, objects);
      break;
    case WM_CLOSE:
      DestroyWindow(page);
      break;
    case WM_DESTROY:
      ReleasePage(objects);
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

// No exception may unwind through the window manager's frames.
INT_PTR CALLBACK SignatureTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return PageMessage(tab, message, {gSignatureTabBrush, gSignatureTabBitmap}, &BuildSignatureTabModel,
                       IDC_SIG_PICTURE);
  } catch (...) {
    return FALSE;
  }
}

INT_PTR CALLBACK TimestampTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    const INT_PTR answer = PageMessage(tab, message, {gTimestampTabBrush, gTimestampTabBitmap},
                                       &BuildTimestampTabModel, IDC_TS_PICTURE);
    if (message == WM_INITDIALOG) ShowWindow(GetDlgItem(tab, IDC_TS_CERTIFICATE), SW_SHOW);
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_TS_CERTIFICATE) OpenTokenCertificates(tab);
    return answer;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace vl
