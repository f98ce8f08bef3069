// The "Signature Properties" dialog (template 201) with its two pages, the
// signature tab (206) and the timestamp tab (207), created as modeless
// children of the dialog. The Windows build runs the real dialog procedures
// (ui/win32/); the Linux build runs a procedure with the same messages over
// the stand-in dialog manager, which shows what the model says
// (ui/posix/).
#pragma once

#include "platform/dialog_box.h"

namespace vl {

// The pages' windows while the dialog is open, null otherwise.
extern void* gSignatureTab;
extern void* gTimestampTab;
// The tab control 2001 of the last opening; stale once the dialog ended.
extern void* gTabControl;

// The procedure of dialog template 201 for this build.
platform::DialogProcedure PropertiesDialogProcedure();

}  // namespace vl
