#include "platform/dialog_box.h"

#include <windows.h>

namespace vl::platform {

static_assert(sizeof(std::uintptr_t) == sizeof(WPARAM) && sizeof(std::intptr_t) == sizeof(LPARAM));

std::intptr_t RunModalDialog(void* instance, int templateId, void* parent, DialogProcedure procedure,
                             std::intptr_t parameter) {
  // The procedure has DLGPROC's calling convention and argument widths.
  return ::DialogBoxParamA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(templateId), static_cast<HWND>(parent),
                           reinterpret_cast<DLGPROC>(procedure), parameter);
}

bool EndDialog(void* dialog, std::intptr_t result) { return ::EndDialog(static_cast<HWND>(dialog), result) != 0; }

void* ForegroundWindow() { return ::GetForegroundWindow(); }

}  // namespace vl::platform
