// The Windows dialog procedures of the properties dialog and its pages.
#pragma once

#include <windows.h>

namespace vl {

INT_PTR CALLBACK SigPropDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SignatureTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TimestampTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vl
