// Where the host finds the plug-in's entry point: in a plug-in file it
// loads (the Windows DLL), or linked into the simulator itself.
#pragma once

#include <memory>
#include <string>

#include "host/host_api.h"

namespace vl::hostsim {

class PlugInModule {
 public:
  virtual ~PlugInModule() = default;
  virtual host::PlugInMainFn Main() const = 0;
  virtual void* Instance() const = 0;
  virtual std::string Describe() const = 0;
  // True when the plug-in's code is linked into this program, so that a
  // host failure may be raised through its frames; never for a loaded DLL.
  virtual bool LinkedIn() const = 0;

  // Loads a plug-in file and finds its exported PlugInMain; null with a
  // reason in error when that fails.
  static std::unique_ptr<PlugInModule> Open(const std::string& path, std::string& error);
};

// The plug-in linked into this program (defined beside the plug-in's code).
std::unique_ptr<PlugInModule> LinkedPlugIn();

// The plug-in of a command: the file at `path`, or the linked one when
// `path` is empty; null with a reason in error when the file cannot be used.
std::unique_ptr<PlugInModule> PlugInFor(const std::string& path, std::string& error);

}  // namespace vl::hostsim
