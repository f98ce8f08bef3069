// A plug-in of the tests' own, loaded like the real one through its entry
// point, whose validation callback does what a test sets: put values, keep
// a string copy, put into something that is no container, change its
// request. It stands in for a faulty plug-in, to show that `vlhost validate`
// reports what the host noticed.
#pragma once

#include <memory>

#include "hostsim/plugin_module.h"

namespace vl::testing {

struct ScriptedValidation {
  bool putValues = true;         // "digest" 6, "trustFlags" 0xffff, "id" 2, "expired" 6
  bool keepStringCopy = false;   // Cos.57 on the first field's "Contents", never released
  bool keepBlock = false;        // AcroSupport.1, never freed
  bool putIntoNoContainer = false;
  bool changeRequest = false;
  bool stayRegistered = false;   // unload leaves the handler registered
  // In place of the values above, what the plug-in does without a date: the
  // time client's error 10060 left as the thread's last error, then "digest"
  // 0, "trustFlags" 0xffff and "id" 1.
  bool noDate = false;
};

// The plug-in module; `script` is read on every validation.
std::unique_ptr<hostsim::PlugInModule> ScriptedPlugIn(const ScriptedValidation* script);

}  // namespace vl::testing
