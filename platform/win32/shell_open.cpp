#include "platform/shell_open.h"

#include <windows.h>
#include <shellapi.h>

namespace vl::platform {

bool ShellOpen(void* parentWindow, const std::string& path) {
  const HINSTANCE result =
      ::ShellExecuteA(static_cast<HWND>(parentWindow), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace vl::platform
