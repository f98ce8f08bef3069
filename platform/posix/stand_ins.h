// The Linux stand-ins' side doors: what they were asked to do, and the
// stand-in user who answers for the window system and the shell. Tests and
// the native vlhost use them; the plug-in's code never does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_box.h"

namespace vl::platform::standin {

// Every text written with WriteDebugOutput, in order.
std::vector<std::string>& DebugOutput();

// What ForegroundWindow answers (null at first).
void SetForegroundWindow(void* window);

struct DialogBoxCall {
  void* instance;
  int templateId;
  void* parent;
  std::intptr_t parameter;
};
// Every RunModalDialog call, in order.
std::vector<DialogBoxCall>& DialogBoxCalls();

// Plays the user while a modal dialog is open: it may send the dialog
// messages with SendToDialog. When it leaves the dialog open, the stand-in
// sends WM_CLOSE. The default user presses OK (WM_COMMAND with id 1).
using DialogUser = std::function<void(void* dialog)>;
void SetDialogUser(DialogUser user);  // an empty user: the default
std::intptr_t SendToDialog(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Answers ShellOpen (the file still exists while it runs); the default
// user opens nothing and reports success.
using ShellUser = std::function<bool(void* parent, const std::string& path)>;
void SetShellUser(ShellUser user);

// Fixes what TickCount64 answers; nullopt: the monotonic clock again.
void SetTickCount(std::optional<std::uint64_t> ticks);

// Puts every stand-in back as it was at start-up.
void Reset();

}  // namespace vl::platform::standin
