// Text for an attached debugger (OutputDebugStringA). The Linux stand-in
// keeps the texts in memory for the tests (platform/posix/stand_ins.h).
#pragma once

namespace vl::platform {

void WriteDebugOutput(const char* text);

}  // namespace vl::platform
