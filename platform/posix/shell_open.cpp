#include "platform/shell_open.h"

#include "platform/posix/stand_in_state.h"

namespace vl::platform {

bool ShellOpen(void* parentWindow, const std::string& path) {
  const standin::ShellUser& user = standin::CurrentShellUser();
  return user ? user(parentWindow, path) : true;
}

}  // namespace vl::platform
