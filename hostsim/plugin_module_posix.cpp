#include "hostsim/plugin_module.h"

namespace vl::hostsim {

std::unique_ptr<PlugInModule> PlugInModule::Open(const std::string& path, std::string& error) {
  error = "cannot load " + path + ": plug-in files are Windows DLLs; this build links the plug-in instead";
  return nullptr;
}

}  // namespace vl::hostsim
