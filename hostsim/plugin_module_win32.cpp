#include <windows.h>

#include "hostsim/plugin_module.h"

namespace vl::hostsim {

namespace {

class LoadedPlugIn final : public PlugInModule {
 public:
  LoadedPlugIn(HMODULE module, host::PlugInMainFn main, std::string path)
      : module_(module), main_(main), path_(std::move(path)) {}
  ~LoadedPlugIn() override { FreeLibrary(module_); }
  host::PlugInMainFn Main() const override { return main_; }
  void* Instance() const override { return module_; }
  std::string Describe() const override { return path_; }
  bool LinkedIn() const override { return false; }

 private:
  HMODULE module_;
  host::PlugInMainFn main_;
  std::string path_;
};

}  // namespace

std::unique_ptr<PlugInModule> PlugInModule::Open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, "PlugInMain");
  if (entry == nullptr) {
    FreeLibrary(module);
    error = path + " exports no PlugInMain";
    return nullptr;
  }
  return std::make_unique<LoadedPlugIn>(module, reinterpret_cast<host::PlugInMainFn>(reinterpret_cast<void*>(entry)), path);
}

}  // namespace vl::hostsim
