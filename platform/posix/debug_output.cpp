#include "platform/debug_output.h"

#include "platform/posix/stand_ins.h"

namespace vl::platform {

void WriteDebugOutput(const char* text) { standin::DebugOutput().emplace_back(text != nullptr ? text : ""); }

}  // namespace vl::platform
