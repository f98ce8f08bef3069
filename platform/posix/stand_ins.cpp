#include "platform/posix/stand_ins.h"

#include <utility>

namespace vl::platform::standin {

namespace {

struct State {
  std::vector<std::string> debugOutput;
  void* foregroundWindow = nullptr;
  std::vector<DialogBoxCall> dialogBoxCalls;
  DialogUser dialogUser;
  ShellUser shellUser;
  std::optional<std::uint64_t> ticks;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::vector<std::string>& DebugOutput() { return Current().debugOutput; }
void SetForegroundWindow(void* window) { Current().foregroundWindow = window; }
std::vector<DialogBoxCall>& DialogBoxCalls() { return Current().dialogBoxCalls; }
void SetDialogUser(DialogUser user) { Current().dialogUser = std::move(user); }
void SetShellUser(ShellUser user) { Current().shellUser = std::move(user); }
void SetTickCount(std::optional<std::uint64_t> ticks) { Current().ticks = ticks; }
void Reset() { Current() = State{}; }

// Read by the stand-ins themselves.
void* CurrentForegroundWindow() { return Current().foregroundWindow; }
const DialogUser& CurrentDialogUser() { return Current().dialogUser; }
const ShellUser& CurrentShellUser() { return Current().shellUser; }
std::optional<std::uint64_t> CurrentTicks() { return Current().ticks; }

}  // namespace vl::platform::standin
