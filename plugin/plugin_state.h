// Returns every process-wide value of the plug-in core to its value at load,
// so that tests can load the plug-in afresh within one process.
#pragma once

namespace vl {

void ResetPlugInCoreForTesting();

}  // namespace vl
