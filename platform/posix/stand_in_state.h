// What the Linux stand-ins read of the state that stand_ins.h sets.
#pragma once

#include "platform/posix/stand_ins.h"

namespace vl::platform::standin {

void* CurrentForegroundWindow();
const DialogUser& CurrentDialogUser();
const ShellUser& CurrentShellUser();
std::optional<std::uint64_t> CurrentTicks();

}  // namespace vl::platform::standin
