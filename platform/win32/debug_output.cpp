#include "platform/debug_output.h"

#include <windows.h>

namespace vl::platform {

void WriteDebugOutput(const char* text) { ::OutputDebugStringA(text); }

}  // namespace vl::platform
