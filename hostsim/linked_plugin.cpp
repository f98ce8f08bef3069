#include "hostsim/plugin_module.h"
#include "plugin/plugin_entry.h"

namespace vl::hostsim {

namespace {

class LinkedModule final : public PlugInModule {
 public:
  host::PlugInMainFn Main() const override { return &::PlugInMain; }
  void* Instance() const override { return nullptr; }
  std::string Describe() const override { return "the plug-in linked into vlhost"; }
  bool LinkedIn() const override { return true; }
};

}  // namespace

std::unique_ptr<PlugInModule> LinkedPlugIn() { return std::make_unique<LinkedModule>(); }

std::unique_ptr<PlugInModule> PlugInFor(const std::string& path, std::string& error) {
  return path.empty() ? LinkedPlugIn() : PlugInModule::Open(path, error);
}

}  // namespace vl::hostsim
