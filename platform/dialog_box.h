// Modal dialogs from a module's dialog templates (RunModalDialog is
// DialogBoxParamA) and the foreground window. On Windows these are the
// system's calls. The
// Linux stand-in has no window system: it runs the dialog procedure with the
// messages a dialog receives (WM_INITDIALOG, then what the stand-in user
// sends, platform/posix/stand_ins.h) until the procedure ends the dialog.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define VL_DIALOGCALL __stdcall
#else
#define VL_DIALOGCALL
#endif

namespace vl::platform {

// A dialog procedure, as DialogBoxParamA takes it.
using DialogProcedure = std::intptr_t(VL_DIALOGCALL*)(void* window, std::uint32_t message, std::uintptr_t wParam,
                                                      std::intptr_t lParam);

// Window messages a dialog procedure handles, as Windows numbers them.
constexpr std::uint32_t kMessageClose = 0x0010;
constexpr std::uint32_t kMessageNotify = 0x004E;
constexpr std::uint32_t kMessageInitDialog = 0x0110;
constexpr std::uint32_t kMessageCommand = 0x0111;

// Runs dialog template `templateId` of `instance` modally over `parent`
// with `procedure`; answers the value the dialog was ended with, or -1 when
// the dialog could not be created.
std::intptr_t RunModalDialog(void* instance, int templateId, void* parent, DialogProcedure procedure,
                             std::intptr_t parameter);

// Ends a modal dialog with `result`.
bool EndDialog(void* dialog, std::intptr_t result);

// The window the user is working with (GetForegroundWindow); may be null.
void* ForegroundWindow();

}  // namespace vl::platform
