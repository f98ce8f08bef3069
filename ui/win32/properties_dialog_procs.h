// The Windows dialog procedures of the properties dialog and its pages, and
// the GDI objects each page holds from its initialisation until it goes away.
#pragma once

#include <windows.h>

namespace vl {

extern HBRUSH gSignatureTabBrush;
extern HBITMAP gSignatureTabBitmap;
extern HBRUSH gTimestampTabBrush;
extern HBITMAP gTimestampTabBitmap;

INT_PTR CALLBACK SigPropDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SignatureTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TimestampTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vl
