// Asks the shell to open a file with its "open" verb (ShellExecuteA with no
// parameters, no working directory and SW_SHOWNORMAL), which on Windows
// brings up the viewer registered for the file's type. The Linux stand-in
// opens nothing: it hands the request to the stand-in user
// (platform/posix/stand_ins.h).
#pragma once

#include <string>

namespace vl::platform {

// False when the shell reports that it could not open the file.
bool ShellOpen(void* parentWindow, const std::string& path);

}  // namespace vl::platform
